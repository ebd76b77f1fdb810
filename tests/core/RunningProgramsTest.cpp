/*
 * Tests RunningPrograms, which is built on a process folder path and answers isRunning(name). Each
 * parameterised case builds a made-up process folder in a temporary directory, with one subfolder
 * per process holding a comm file and, when given, a cmdline file. It then asks isRunning once and
 * compares the answer. The cases expect an exact, case-sensitive match on comm with or without its
 * line end, and only numeric folders to count. Names longer than comm holds are settled by the
 * command line. Two further tests cover a missing folder and the system's real process folder.
 */
#include "platform/RunningPrograms.h"

#include "support/TestSandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// One process in a made-up process folder: its folder name and what comm and cmdline hold (null: no file).
struct Process {
    const char* folder;
    // Null means no comm file is written, as for a process that ended between listing the folder
    // and reading it.
    const char* comm;
    // Empty means no cmdline file. A QByteArray keeps the embedded NUL separators, so values are
    // built with an explicit length (6, 31), since a plain C string would stop at the first NUL.
    QByteArray cmdline;
};

struct LookupCase {
    const char* label;
    std::vector<Process> processes;
    const char* name;
    bool running;
};

const QByteArray longName = "TeXShopLongerThanComm"; // Linux cuts comm to its first 15 bytes

// A folder without comm is skipped rather than ending the search: "4712" is still found after
// "4711". An empty name is not running even when a comm holds just a line end.
const LookupCase lookupCases[] = {
    {"exact_name", {{"1", "init\n", {}}, {"4711", "TeXShop\n", {}}}, "TeXShop", true},
    {"comm_without_line_end", {{"4711", "TeXShop", {}}}, "TeXShop", true},
    {"longer_name_is_another_program", {{"4711", "TeXShopHelper\n", {}}}, "TeXShop", false},
    {"shorter_name_is_another_program", {{"4711", "TeXSho\n", {}}}, "TeXShop", false},
    {"letter_case_counts", {{"4711", "texshop\n", {}}}, "TeXShop", false},
    {"only_process_ids_are_processes",
     {{"self", "TeXShop\n", {}}, {"12a", "TeXShop\n", {}}},
     "TeXShop",
     false},
    {"process_gone_while_listed", {{"4711", nullptr, {}}, {"4712", "TeXShop\n", {}}}, "TeXShop", true},
    {"no_processes", {}, "TeXShop", false},
    {"empty_name_is_never_running", {{"4711", "\n", {}}}, "", false},
    // A name of exactly 15 bytes fits comm whole: found there, though the process shows no command line.
    {"fifteen_byte_name_found_by_comm_alone", {{"4711", "TeXShopLongerTh\n", {}}}, "TeXShopLongerTh", true},
    {"long_name_told_by_cmdline",
     {{"4711", "TeXShopLongerTh\n", QByteArray("/Applications/") + longName + QByteArray("\0-psn\0", 6)}},
     longName.constData(),
     true},
    {"long_name_cut_alike_is_another_program",
     {{"4711", "TeXShopLongerTh\n", QByteArray("/usr/bin/TeXShopLongerThanThat\0", 31)}},
     longName.constData(),
     false},
};

class RunningProgramsCases : public ::testing::TestWithParam<LookupCase>
{
};

TEST_P(RunningProgramsCases, FindsAProgramByItsExactName)
{
    const LookupCase& c = GetParam();
    // The temporary directory and everything written under it are removed when root goes out of
    // scope.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString processes = root.path() + QStringLiteral("/proc");
    ASSERT_TRUE(QDir().mkpath(processes));
    for (const Process& process : c.processes) {
        const QString folder = processes + QLatin1Char('/') + QString::fromLatin1(process.folder);
        ASSERT_TRUE(QDir().mkpath(folder));
        if (process.comm)
            TestSandbox::writeFile(folder + QStringLiteral("/comm"), process.comm);
        if (!process.cmdline.isEmpty())
            TestSandbox::writeFile(folder + QStringLiteral("/cmdline"), process.cmdline);
    }

    // Pointing RunningPrograms at the made-up folder keeps the answer independent of the processes
    // really running.
    EXPECT_EQ(RunningPrograms(processes).isRunning(QString::fromUtf8(c.name)), c.running);
}

// Labels already consist of letters, digits and underscores, so they serve as test names
// unchanged.
INSTANTIATE_TEST_SUITE_P(ProcessFolders, RunningProgramsCases, ::testing::ValuesIn(lookupCases),
                         [](const ::testing::TestParamInfo<LookupCase>& info) { return info.param.label; });

TEST(RunningPrograms, MissingProcessFolderListsNothing)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // A path that does not exist must answer false rather than fail.
    EXPECT_FALSE(
        RunningPrograms(root.path() + QStringLiteral("/nowhere")).isRunning(QStringLiteral("TeXShop")));
}

TEST(RunningPrograms, FindsThisTestProgramInTheSystemsProcessFolder)
{
    // Skipped where the platform has no /proc, as the check needs real process entries.
    if (!QFileInfo(QStringLiteral("/proc/self/comm")).exists())
        GTEST_SKIP() << "no /proc here";
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_TRUE(RunningPrograms(QStringLiteral("/proc")).isRunning(self));
    // A longer name that merely starts with this program's name must not match.
    EXPECT_FALSE(RunningPrograms(QStringLiteral("/proc")).isRunning(self + QStringLiteral("-not-running")));
}

} // namespace
