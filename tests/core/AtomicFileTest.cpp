/*
 * Tests reading and replacing files through AtomicFile: reads that must not trust the size the
 * file system reports, forked writers killed with SIGKILL at random moments, batch writes that
 * change nothing unless every file can be written, and cleanup of temporary files that dead
 * writers leave behind. Each test works in its own QTemporaryDir, so the folder listings it checks
 * hold only what the test and AtomicFile made. The helpers readAll and modeOf let the checks run
 * against the file's text and its permission bits.
 */
#include "platform/AtomicFile.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace
{

// A failed read is reported through EXPECT rather than ASSERT, so the test goes on and compares
// whatever text holds.
std::string readAll(const std::string& path)
{
    std::string text;
    EXPECT_TRUE(AtomicFile::read(path, text)) << path;
    return text;
}

mode_t modeOf(const std::string& path)
{
    struct stat info {
    };
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file type, so a
    // regular file at 0100640 compares as 0640.
    return info.st_mode & 07777;
}

// Reads are sized by what the file system says; a file that says nothing (as /proc's do) or holds
// exactly that much must still be read whole.
TEST(AtomicFile, ReadsWholeFilesOfAnyStatedSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The sizes cover an empty file, a single byte and larger files; the 'y' in the last byte
    // makes a read that loses its final chunk differ in content, not only in length.
    for (const size_t size : {size_t(0), size_t(1), size_t(4096), size_t(140000)}) {
        const std::string path = dir.filePath(QString::number(size)).toStdString();
        std::string text(size, 'x');
        if (size > 0)
            text.back() = 'y';
        ASSERT_TRUE(AtomicFile::write(path, text));
        EXPECT_EQ(readAll(path), text) << size;
    }
    if (!QFileInfo::exists(QStringLiteral("/proc/self/status")))
        GTEST_SKIP() << "no /proc here";
    // This check makes sure /proc really reports size 0, so the read below exercises the case
    // where the stated size says nothing.
    ASSERT_EQ(QFileInfo(QStringLiteral("/proc/self/status")).size(), 0);
    const std::string status = readAll("/proc/self/status");
    // rfind with position 0 can match only at the start, so this is a starts-with test.
    EXPECT_EQ(status.rfind("Name:", 0), 0u) << status;
    EXPECT_EQ(status.back(), '\n');
}

TEST(AtomicFile, KilledWriterLeavesOldOrNewTextAndTheMode)
{
    // A killed process loses nothing the kernel already has, so the disk's flush speed does not
    // matter here; memory-backed storage keeps the many flushes fast.
    const QString shm = QStringLiteral("/dev/shm");
    // Without a writable /dev/shm the test falls back to the system temporary folder.
    const bool useShm = QFileInfo(shm).isDir() && QFileInfo(shm).isWritable();
    QTemporaryDir dir((useShm ? shm : QDir::tempPath()) + QStringLiteral("/branwick-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.path().toStdString() + "/Macros_Latex.plist";
    std::string oldText;
    std::string newText;
    for (int i = 0; i < 20000; ++i)
        oldText += "old line " + std::to_string(i) + "\n";
    for (int i = 0; i < 40000; ++i)
        newText += "<string>new " + std::to_string(i) + "</string>\n";

    // Kill moments spread over about three writes, so that kills land before, during and after renames.
    const auto started = std::chrono::steady_clock::now();
    // This first write creates the file and also measures how long one write takes, which sets the
    // range of kill delays.
    ASSERT_TRUE(AtomicFile::write(path, newText));
    const auto oneWrite =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    std::mt19937 random(20240601);
    // The delay reaches up to three writes' time, with a floor of 300 microseconds; if a write
    // took 2000 microseconds, delays are drawn from 0 to 6000.
    std::uniform_int_distribution<long> delay(0, std::max<long>(300, 3 * oneWrite.count()));
    int sawOld = 0;
    int sawNew = 0;
    // 200 kills, or at least 50 when a busy machine makes them slow.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // At least 50 iterations always run; iterations 50 to 199 run only before the five-second
    // deadline.
    for (int iteration = 0;
         iteration < 200 && (iteration < 50 || std::chrono::steady_clock::now() < deadline); ++iteration) {
        ASSERT_TRUE(AtomicFile::write(path, oldText));
        // The mode is reset to 0640 each round, so the check below shows that a file replaced with
        // the new text keeps the old file's mode.
        ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child writes until it is killed; _exit leaves without running the parent's exit
        // handlers or test teardown in the forked copy, and exit code 1 marks a failed write.
        if (child == 0) {
            for (;;) {
                if (!AtomicFile::write(path, newText))
                    ::_exit(1);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A normal exit here would mean the child's write failed before the kill came.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed at iteration " << iteration;

        const std::string now = readAll(path);
        // Any text other than the two complete versions, such as a truncated or mixed file, fails
        // the test.
        ASSERT_TRUE(now == oldText || now == newText)
            << "iteration " << iteration << ": " << now.size() << " bytes, neither old nor new";
        (now == oldText ? sawOld : sawNew)++;
        ASSERT_EQ(modeOf(path), 0640u) << "iteration " << iteration;
    }
    // Both outcomes occurred, so kills landed before and after replacements.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
    // The killed writers' temporary files go with the next write.
    ASSERT_TRUE(AtomicFile::write(path, oldText));
    // The folder must hold only the target, so the temporary files of every killed child were
    // removed by the write just before this check.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Macros_Latex.plist")});
}

// Several files are replaced together only when every one could be written.
TEST(AtomicFile, WriteAllReplacesNoneWhenOneCannotBeWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string first = dir.filePath(QStringLiteral("first.plist")).toStdString();
    const std::string second = dir.filePath(QStringLiteral("second.plist")).toStdString();
    ASSERT_TRUE(AtomicFile::write(first, "old first"));
    ASSERT_TRUE(AtomicFile::write(second, "old second"));

    // The third path lies in a folder that does not exist, so that write fails with ENOENT, and
    // the first two files must keep their old text.
    const AtomicFile::Result failed = AtomicFile::writeAll(
        {{first, "new first"}, {second, "new second"}, {dir.filePath("none/third").toStdString(), "x"}});
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.code, ENOENT);
    EXPECT_EQ(readAll(first), "old first");
    EXPECT_EQ(readAll(second), "old second");
    // A count of two shows that no temporary file was left behind by the failed batch.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);

    ASSERT_TRUE(AtomicFile::writeAll({{first, "new first"}, {second, "new second"}}));
    EXPECT_EQ(readAll(first), "new first");
    EXPECT_EQ(readAll(second), "new second");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}

// The id of a process that has ended and been reaped.
pid_t deadProcess()
{
    // The child exits at once and waitpid reaps it, so its id names no living process and is no
    // longer held by a zombie.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// A file beside "Macros_Latex.plist" before a write of it, and whether the write may remove it.
// {DEAD} is the id of an ended process, {SELF} this process, {PARENT} its parent.
struct LeftoverCase {
    const char* name;
    const char* entry;
    bool removed;
};

// Only the first case is removed: a leading dot, this file's exact name, the branwick-tmp marker,
// a decimal id without leading zeros that names an ended process, then exactly six letters or
// digits; each other case breaks one of these parts or names a live process.
const LeftoverCase leftoverCases[] = {
    {"DeadWriter", ".Macros_Latex.plist.branwick-tmp.{DEAD}.a1B2c3", true},
    {"LiveWriterSelf", ".Macros_Latex.plist.branwick-tmp.{SELF}.a1B2c3", false},
    {"LiveWriterParent", ".Macros_Latex.plist.branwick-tmp.{PARENT}.Zz9Zz9", false},
    {"OtherFilesLeftover", ".Macros_Context.plist.branwick-tmp.{DEAD}.a1B2c3", false},
    {"PrefixOfOtherFile", ".Latex.plist.branwick-tmp.{DEAD}.a1B2c3", false},
    {"MkstempStyle", ".Macros_Latex.plist.a1B2c3", false},
    {"NoLeadingDot", "Macros_Latex.plist.branwick-tmp.{DEAD}.a1B2c3", false},
    {"ShortRandom", ".Macros_Latex.plist.branwick-tmp.{DEAD}.a1B2c", false},
    {"LongRandom", ".Macros_Latex.plist.branwick-tmp.{DEAD}.a1B2c3d", false},
    {"OddCharacterInRandom", ".Macros_Latex.plist.branwick-tmp.{DEAD}.a1-2c3", false},
    {"TrailingText", ".Macros_Latex.plist.branwick-tmp.{DEAD}.a1B2c3~", false},
    {"LeadingZeroPid", ".Macros_Latex.plist.branwick-tmp.0{DEAD}.a1B2c3", false},
    {"NoPid", ".Macros_Latex.plist.branwick-tmp..a1B2c3", false},
    {"PidZero", ".Macros_Latex.plist.branwick-tmp.0.a1B2c3", false},
    {"HugePid", ".Macros_Latex.plist.branwick-tmp.99999999999999999999.a1B2c3", false},
};

class AtomicFileLeftoverTest : public ::testing::TestWithParam<LeftoverCase>
{
};

TEST_P(AtomicFileLeftoverTest, NextWriteRemovesOnlyDeadWritersTemporaryFiles)
{
    const LeftoverCase& leftover = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("Macros_Latex.plist")).toStdString();
    ASSERT_TRUE(AtomicFile::write(path, "old"));
    const pid_t dead = deadProcess();
    ASSERT_GT(dead, 0);
    // Signal 0 only checks whether the process exists; -1 confirms the id is free.
    ASSERT_EQ(::kill(dead, 0), -1);
    QString entry = QString::fromUtf8(leftover.entry);
    entry.replace(QStringLiteral("{DEAD}"), QString::number(dead))
        .replace(QStringLiteral("{SELF}"), QString::number(::getpid()))
        .replace(QStringLiteral("{PARENT}"), QString::number(::getppid()));
    const std::string entryPath = dir.filePath(entry).toStdString();
    // The leftover is put in place before the write under test, so that write is the one that must
    // decide about it.
    ASSERT_TRUE(AtomicFile::write(entryPath, "half written"));

    ASSERT_TRUE(AtomicFile::write(path, "new"));

    EXPECT_EQ(QFileInfo::exists(QString::fromStdString(entryPath)), !leftover.removed) << entryPath;
    EXPECT_EQ(readAll(path), "new");
    if (!leftover.removed) {
        // A leftover that is kept must also be left unchanged.
        EXPECT_EQ(readAll(entryPath), "half written");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AtomicFileLeftoverTest, ::testing::ValuesIn(leftoverCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only files are removed: a folder of the leftover pattern is someone else's.
TEST(AtomicFile, KeepsAFolderNamedLikeALeftover)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // This folder carries a dead process's id, so as a file it would match the removal pattern.
    const QString name = QStringLiteral(".f.plist.branwick-tmp.%1.abcdef").arg(deadProcess());
    ASSERT_TRUE(QDir(dir.path()).mkdir(name));
    ASSERT_TRUE(AtomicFile::write(dir.filePath(QStringLiteral("f.plist")).toStdString(), "x"));
    EXPECT_TRUE(QFileInfo(dir.filePath(name)).isDir());
}

TEST(AtomicFile, SuccessfulWritesLeaveNoTemporaryFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The space in the name checks that paths are passed whole.
    const std::string path = dir.path().toStdString() + "/file name.plist";
    ASSERT_TRUE(AtomicFile::write(path, "first"));
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(AtomicFile::write(path, std::string(static_cast<size_t>(i) * 1000, 'x')));
    EXPECT_EQ(readAll(path), std::string(19000, 'x'));
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("file name.plist")});

    // A missing folder must give ENOENT and a message that is not empty.
    const AtomicFile::Result missing = AtomicFile::write(dir.path().toStdString() + "/none/x", "x");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.code, ENOENT);
    EXPECT_FALSE(missing.error.empty());
}

} // namespace

// Replacing goes through the folder, but a file its user may not write stays untouched, as with
// an ordinary write. Root may write anything, so the write is tried as an unprivileged user then.
TEST(AtomicFile, ReadOnlyFileIsNotReplaced)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("locked.plist")).toStdString();
    ASSERT_TRUE(AtomicFile::write(path, "old text"));
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    // The folder is opened to everyone so that the unprivileged child could create and rename
    // files in it; any refusal must therefore come from the file's own 0444 mode.
    ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0777), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only root switches user, to id 65534; if that fails the child exits with 3.
        if (::getuid() == 0 && ::setuid(65534) != 0)
            ::_exit(3);
        const AtomicFile::Result result = AtomicFile::write(path, "new text");
        ::_exit(result.ok ? 1 : (result.error.find("Permission denied") != std::string::npos ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: replaced, 2: other error, 3: could not drop root";
    EXPECT_EQ(readAll(path), "old text");
    // The refused write must leave both the text and the mode as they were.
    EXPECT_EQ(modeOf(path), 0444u);
}
