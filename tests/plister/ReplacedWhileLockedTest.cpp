// A program that takes no lock (a sync tool, TeXShop saving) replaces a macro file by a rename while a writer
// holds the lock and is about to put its change in place, and a second writer is started meanwhile. Whatever
// the writer, the replacement is never lost, nor is a change whose writer said it was made: the first writer
// either puts its change in place over the same bytes or refuses, and the second waits for it.
#include "model/MacroFileWriter.h"
#include "platform/AtomicFile.h"
#include "platform/Sha256.h"

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace
{

using namespace std::chrono_literals;

const char* const tool = BRANWICK_PLISTER_TOOL;

std::string readAll(const std::string& path)
{
    std::string text;
    EXPECT_TRUE(AtomicFile::read(path, text)) << path;
    return text;
}

// A macro file with three named items, each with enough content that writing it takes a moment.
std::string macroFile()
{
    std::string items;
    for (const char* name : {"Alpha", "Beta", "Gamma"}) {
        items += "<dict><key>name</key><string>" + std::string(name) + "</string><key>content</key><string>" +
                 std::string(200000, 'x') + "</string></dict>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "<key>name</key><string>ROOT</string><key>submenu</key><array>\n" +
           items + "</array>\n</dict>\n</plist>\n";
}

std::string renamed(std::string text, const std::string& from, const std::string& to)
{
    const std::string old = "<string>" + from + "</string>";
    const auto at = text.find(old);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, old.size(), "<string>" + to + "</string>");
    return text;
}

bool names(const std::string& text, const std::string& name)
{
    return text.find("<string>" + name + "</string>") != std::string::npos;
}

// The built tool started with args, its output in outputPath; with stopBeforeSwap it stops itself, its
// files ready and locked, before it puts them in place.
pid_t startTool(const std::vector<std::string>& args, const std::string& outputPath, bool stopBeforeSwap)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    environment.emplace_back("BRANWICK_LOCK_TIMEOUT_MS=20000");
    if (stopBeforeSwap)
        environment.emplace_back("BRANWICK_PLISTER_STOP_BEFORE_SWAP=1");
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStore{tool};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argStore)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, tool, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(error, 0);
    return error == 0 ? pid : -1;
}

// The exit status of pid once it ends; -1 when it did not exit normally.
int exitStatusOf(pid_t pid)
{
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether pid is still running after a while, as a writer waiting for a lock does.
bool stillRunningAfterAWhile(pid_t pid)
{
    std::this_thread::sleep_for(300ms);
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == 0;
}

enum class Writer { SingleRun, Batch, BranwickWrite };
enum class Replacement { SameBytes, ChangedBytes };

struct ReplacedCase {
    const char* name;
    Writer writer;
    Replacement replacement;
};

void PrintTo(const ReplacedCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReplacedWhileLocked : public ::testing::TestWithParam<ReplacedCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(outputs.isValid());
        ASSERT_TRUE(AtomicFile::write(path, original));
    }

    // What the other program does while the first writer holds the lock: replaces the file by a rename, then
    // starts a second writer, which must wait.
    void replaceAndStartSecondWriter()
    {
        const std::string replacement = GetParam().replacement == Replacement::SameBytes
                                            ? readAll(path)
                                            : renamed(readAll(path), "Gamma", "FROM-OUTSIDE");
        const std::string temp = folder + "/Macros_Test.plist.sync-tool";
        ASSERT_TRUE(AtomicFile::write(temp, replacement));
        ASSERT_EQ(::rename(temp.c_str(), path.c_str()), 0);
        second = start({"set", "string", "FROM-B", path, "/submenu/1/name"}, "b", false);
        ASSERT_GT(second, 0);
        secondWaited = stillRunningAfterAWhile(second);
    }

    // A tool left stopped or running by a failed assertion is not left behind.
    void TearDown() override
    {
        for (const pid_t pid : started) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
            }
        }
    }

    pid_t start(const std::vector<std::string>& args, const char* output, bool stopBeforeSwap)
    {
        const pid_t pid = startTool(args, outputs.filePath(output).toStdString(), stopBeforeSwap);
        if (pid > 0)
            started.push_back(pid);
        return pid;
    }

    std::string output(const char* name) const { return readAll(outputs.filePath(name).toStdString()); }

    QTemporaryDir dir;
    QTemporaryDir outputs; // the tools' output and batch files, apart from the macro file's folder
    const std::string folder = dir.path().toStdString();
    const std::string path = folder + "/Macros_Test.plist";
    const std::string original = macroFile();
    std::vector<pid_t> started;
    pid_t second = -1;
    bool secondWaited = false;
};

TEST_P(ReplacedWhileLocked, TheReplacementSurvivesOrTheWriterRefusesAndTheSecondWriterWaits)
{
    const ReplacedCase& c = GetParam();
    bool firstMade = false;
    std::string firstSaid;
    if (c.writer == Writer::BranwickWrite) {
        AtomicFile::Steps steps = AtomicFile::systemSteps();
        steps.beforeSwap = [this] { replaceAndStartSecondWriter(); };
        const MacroFileWriter::Result result =
            MacroFileWriter::write(path, renamed(original, "Alpha", "FROM-A"), Sha256::hex(original), steps);
        firstMade = result.ok();
        firstSaid = result.message;
        if (!firstMade) {
            EXPECT_EQ(result.status, MacroFileWriter::Status::ChangedSince) << result.message;
            EXPECT_EQ(result.message,
                      path + " was changed by another program since it was read; nothing was written.");
        }
    } else {
        std::vector<std::string> args{"set", "string", "FROM-A", path, "/submenu/0/name"};
        if (c.writer == Writer::Batch) {
            const std::string commands = outputs.filePath("commands").toStdString();
            ASSERT_TRUE(AtomicFile::write(commands, "[\"if-sha256\",\"" + path + "\",\"" +
                                                        Sha256::hex(original) +
                                                        "\"]\n[\"set\",\"string\",\"FROM-A\",\"" + path +
                                                        "\",\"/submenu/0/name\"]\n[\"end\"]\n"));
            args = {"batch", commands};
        }
        const pid_t first = start(args, "a", true);
        ASSERT_GT(first, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(first, &status, WUNTRACED), first);
        ASSERT_TRUE(WIFSTOPPED(status)) << "plister ended before its swap: " << output("a");
        replaceAndStartSecondWriter();
        ::kill(first, SIGCONT);
        const int exit = exitStatusOf(first);
        firstMade = exit == 0;
        firstSaid = output("a");
        if (!firstMade) {
            EXPECT_EQ(exit, 3) << firstSaid;
            EXPECT_EQ(firstSaid,
                      "plister: " + path + " was changed since it was read; nothing was written\n");
        }
    }
    ASSERT_GT(second, 0);
    EXPECT_TRUE(secondWaited) << "a second writer got in while the first held the lock";
    EXPECT_EQ(exitStatusOf(second), 0) << output("b");

    const std::string after = readAll(path);
    EXPECT_TRUE(names(after, "FROM-B")) << "the second writer's change was lost";
    if (c.replacement == Replacement::SameBytes) {
        EXPECT_TRUE(firstMade) << "nothing changed the bytes, yet the write was refused: " << firstSaid;
    } else {
        EXPECT_FALSE(firstMade) << "the first writer wrote over another program's version";
        EXPECT_TRUE(names(after, "FROM-OUTSIDE")) << "the other program's change was lost";
    }
    EXPECT_EQ(names(after, "FROM-A"), firstMade)
        << "a change said made is missing, or a refused one is there";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Macros_Test.plist")})
        << "a file was left behind";
}

const ReplacedCase replacedCases[] = {
    {"SingleRunSameBytes", Writer::SingleRun, Replacement::SameBytes},
    {"SingleRunChangedBytes", Writer::SingleRun, Replacement::ChangedBytes},
    {"BatchSameBytes", Writer::Batch, Replacement::SameBytes},
    {"BatchChangedBytes", Writer::Batch, Replacement::ChangedBytes},
    {"BranwickWriteSameBytes", Writer::BranwickWrite, Replacement::SameBytes},
    {"BranwickWriteChangedBytes", Writer::BranwickWrite, Replacement::ChangedBytes},
};

INSTANTIATE_TEST_SUITE_P(Table, ReplacedWhileLocked, ::testing::ValuesIn(replacedCases),
                         [](const ::testing::TestParamInfo<ReplacedCase>& info) { return info.param.name; });

} // namespace
