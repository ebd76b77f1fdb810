// "Only if the file is still this" checks, the closing ["end"] line and the echo of bad lines.
#include "PlisterRun.h"

#include "platform/Sha256.h"
#include "support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

// Passed to posix_spawn so that the spawned tool inherits the test's environment.
extern char** environ;

namespace
{

// Two copies of the sample LaTeX macros, {F} and {G}; {HF} and {HG} their digests, {HFU} {F}'s in capitals,
// {MISSING} a file that does not exist.
class Files
{
public:
    // G differs from F only by a trailing line feed, so the two files have different digests.
    Files()
    {
        EXPECT_TRUE(m_dir.isValid());
        original = TestSandbox::readFile(TestSandbox::sample("installed/Macros_LaTeX.plist"));
        TestSandbox::writeFile(path("F"), original);
        TestSandbox::writeFile(path("G"), original + "\n");
    }

    QString path(const QString& name) const { return m_dir.filePath(name + QStringLiteral(".plist")); }

    // Digests are recomputed from original on every call. Replacements work inside an argument, so
    // the same call also fills the expected output strings.
    QStringList resolved(QStringList args) const
    {
        const QString hf = QString::fromStdString(Sha256::hex(original.toStdString()));
        const QString hg = QString::fromStdString(Sha256::hex((original + "\n").toStdString()));
        for (QString& arg : args) {
            arg.replace("{HFU}", hf.toUpper()).replace("{HF}", hf).replace("{HG}", hg);
            arg.replace("{F}", path("F")).replace("{G}", path("G")).replace("{MISSING}", path("missing"));
        }
        return args;
    }

    // Each command becomes one compact JSON array of strings on its own line, the form that
    // plister batch reads.
    QByteArray batch(const QList<QStringList>& lines) const
    {
        QByteArray input;
        for (const QStringList& line : lines)
            input +=
                QJsonDocument(QJsonArray::fromStringList(resolved(line))).toJson(QJsonDocument::Compact) +
                '\n';
        return input;
    }

    bool unchanged() const
    {
        return TestSandbox::readFile(path("F")) == original &&
               TestSandbox::readFile(path("G")) == original + "\n";
    }

    // Hidden entries are included so that a leftover hidden temporary file also shows up.
    QStringList entries() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // The bytes F was written from, and G with a line feed appended; unchanged() compares against
    // these.
    QByteArray original;

private:
    // Holds the folder and its files, which are removed when Files is destroyed at the end of each
    // test.
    QTemporaryDir m_dir;
};

// Tail of the message for a failed digest check; the table prefixes it with the file's path.
const QString stale = QStringLiteral(" was changed since it was read; nothing was written");

struct GuardCase {
    const char* name;
    QStringList args;         // a single run, when there are no lines
    QList<QStringList> lines; // a batch on standard input
    // Expected exit status: 0 for success, 3 for a failed digest check and 1 for any other
    // failure.
    int status;
    QString output; // with the placeholders of Files; empty: nothing
    bool changes;   // whether {F} is written
};

// SingleSecondCheckMismatches passes its check on G and fails its check on F, so a later check is
// still enforced. SingleMissingFile counts a missing file as changed.
// SingleOtherFailureKeepsStatusOne shows that passing checks still leave status 1 for an unrelated
// failure.
const GuardCase guardCases[] = {
    {"SingleMatch", {"--if-sha256", "{F}", "{HF}", "remove", "{F}", "/submenu/0"}, {}, 0, {}, true},
    {"SingleMatchInCapitals",
     {"--if-sha256", "{F}", "{HFU}", "remove", "{F}", "/submenu/0"},
     {},
     0,
     {},
     true},
    {"SingleMismatch",
     {"--if-sha256", "{F}", "{HG}", "remove", "{F}", "/submenu/0"},
     {},
     3,
     "plister: {F}" + stale + "\n",
     false},
    {"SingleSecondCheckMismatches",
     {"--if-sha256", "{G}", "{HG}", "--if-sha256", "{F}", "{HG}", "remove", "{F}", "/submenu/0"},
     {},
     3,
     "plister: {F}" + stale + "\n",
     false},
    {"SingleMissingFile",
     {"--if-sha256", "{MISSING}", "{HF}", "remove", "{F}", "/submenu/0"},
     {},
     3,
     "plister: {MISSING}" + stale + "\n",
     false},
    {"SingleNotADigest",
     {"--if-sha256", "{F}", "3fa9", "remove", "{F}", "/submenu/0"},
     {},
     1,
     "plister: \"3fa9\" is not a SHA-256 digest (64 hex digits)\n",
     false},
    {"SingleOptionWithoutDigest",
     {"--if-sha256", "{F}"},
     {},
     1,
     "plister: --if-sha256 takes a file and its SHA-256 digest, then the command\n",
     false},
    {"SingleOtherFailureKeepsStatusOne",
     {"--if-sha256", "{F}", "{HF}", "remove", "{F}", "/submenu/999"},
     {},
     1,
     {},
     false},
    {"BatchMatch", {}, {{"if-sha256", "{F}", "{HF}"}, {"remove", "{F}", "/submenu/0"}, {"end"}}, 0, {}, true},
    {"BatchMismatch",
     {},
     {{"if-sha256", "{F}", "{HG}"}, {"remove", "{F}", "/submenu/0"}, {"end"}},
     3,
     "plister: command 1 failed: {F}" + stale + "\n" + BRANWICK_PLISTER_TOOL " if-sha256 {F} {HG}\n",
     false},
    // The digest is of the bytes read, not of the changes made in memory before the check.
    {"BatchCheckAfterAChange",
     {},
     {{"remove", "{F}", "/submenu/0"}, {"if-sha256", "{F}", "{HF}"}, {"end"}},
     0,
     {},
     true},
    // Both files changed in memory; the check of the second stops the batch, and neither is written.
    {"BatchTwoFilesSecondChanged",
     {},
     {{"remove", "{F}", "/submenu/0"},
      {"remove", "{G}", "/submenu/0"},
      {"if-sha256", "{G}", "{HF}"},
      {"end"}},
     3,
     "plister: command 3 failed: {G}" + stale + "\n" + BRANWICK_PLISTER_TOOL " if-sha256 {G} {HF}\n",
     false},
    {"BatchCheckWithoutDigest",
     {},
     {{"if-sha256", "{F}"}, {"end"}},
     1,
     "plister: command 1 failed: if-sha256 takes 2 arguments, not 1\n" BRANWICK_PLISTER_TOOL
     " if-sha256 {F}\n",
     false},
};

class PlisterGuardTest : public ::testing::TestWithParam<GuardCase>
{
};

TEST_P(PlisterGuardTest, WritesOnlyAnUnchangedFile)
{
    const GuardCase& c = GetParam();
    const Files files;
    // With no lines the case is a single run of the resolved arguments; otherwise the lines go to
    // batch - on standard input.
    const PlisterRun::Outcome outcome = c.lines.isEmpty()
                                            ? PlisterRun::process(files.resolved(c.args))
                                            : PlisterRun::process({"batch", "-"}, files.batch(c.lines));
    EXPECT_EQ(outcome.status, c.status) << outcome.output.toStdString();
    if (c.output.isEmpty()) {
        // With no expected text, output must be empty exactly on success, so a failure whose
        // wording is not pinned must still say something.
        EXPECT_EQ(outcome.output.isEmpty(), c.status == 0) << outcome.output.toStdString();
    } else {
        // The expected message goes through resolved so that its placeholders become the same
        // paths and digests used in the run.
        EXPECT_EQ(outcome.output, files.resolved({c.output}).first());
    }
    EXPECT_EQ(TestSandbox::readFile(files.path("F")) != files.original, c.changes);
    if (!c.changes) {
        EXPECT_TRUE(files.unchanged());
    }
    // Exactly the two fixtures must remain, whether the run wrote or failed.
    EXPECT_EQ(files.entries(), QStringList({"F.plist", "G.plist"})) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Table, PlisterGuardTest, ::testing::ValuesIn(guardCases),
                         [](const auto& info) { return std::string(info.param.name); });

const QString missingEnd = QStringLiteral(
    "plister: the commands on standard input end before their [\"end\"] line; nothing was written\n");

struct EndCase {
    const char* name;
    QByteArray tail; // after a line that removes {F}'s first item
    // Sends the batch as a file named on the command line instead of on standard input.
    bool fromFile;
    int status;
    QString output;
};

// From standard input the batch must close with an end line, and blanks around it are allowed;
// otherwise nothing is written. From a file the end line may be left out, but a line after it is
// still refused. Commands count by line: the removal is 1, end is 2 and a following line is 3.
const EndCase endCases[] = {
    {"Ended", "[\"end\"]\n", false, 0, {}},
    {"EndedWithoutLineFeed", " [ \"end\" ] ", false, 0, {}},
    {"NoEnd", "", false, 1, missingEnd},
    {"CutInALine", "[\"remove\",\"", false, 1, missingEnd},
    {"CutInTheEndLine", "[\"en", false, 1, missingEnd},
    {"LineAfterEnd", "[\"end\"]\n[\"remove\"]\n", false, 1,
     "plister: command 3 failed: a line after the [\"end\"] line\n[\"remove\"]\n"},
    {"EmptyLineAfterEnd", "[\"end\"]\n\n", false, 1,
     "plister: command 3 failed: a line after the [\"end\"] line\n\n"},
    {"EndWithArguments", "[\"end\",\"now\"]\n[\"end\"]\n", false, 1,
     "plister: command 2 failed: end takes 0 arguments, not 1\n" BRANWICK_PLISTER_TOOL " end now\n"},
    {"FileWithoutEnd", "", true, 0, {}},
    {"FileWithEnd", "[\"end\"]\n", true, 0, {}},
    {"FileLineAfterEnd", "[\"end\"]\n[\"end\"]\n", true, 1,
     "plister: command 3 failed: a line after the [\"end\"] line\n[\"end\"]\n"},
};

class PlisterEndTest : public ::testing::TestWithParam<EndCase>
{
};

TEST_P(PlisterEndTest, WritesOnlyAWholeBatch)
{
    const EndCase& c = GetParam();
    const Files files;
    const QByteArray input = files.batch({{"remove", "{F}", "/submenu/0"}}) + c.tail;
    PlisterRun::Outcome outcome;
    if (c.fromFile) {
        // The command list lives in its own folder so that Files sees only its own entries.
        QTemporaryDir list;
        const QString listFile = TestSandbox::writeFile(list.filePath("commands.txt"), input);
        outcome = PlisterRun::process({"batch", listFile}, {});
    } else {
        outcome = PlisterRun::process({"batch", "-"}, input);
    }
    EXPECT_EQ(outcome.status, c.status) << outcome.output.toStdString();
    EXPECT_EQ(outcome.output, c.output);
    // A failure leaves both files as they were, and success means the removal reached F.
    EXPECT_EQ(files.unchanged(), c.status != 0);
}

INSTANTIATE_TEST_SUITE_P(Table, PlisterEndTest, ::testing::ValuesIn(endCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The program writing the batch dies half-way through a line: plister sees the input end, not a batch.
TEST(PlisterEndTest, AWriterKilledHalfWayChangesNothing)
{
    const Files files;
    const QByteArray whole = files.batch({{"remove", "{F}", "/submenu/0"}, {"remove", "{F}", "/submenu/0"}});
    // input carries the batch into the tool's standard input, and output carries its standard
    // error back.
    int input[2];
    int output[2];
    ASSERT_EQ(::pipe(input), 0);
    ASSERT_EQ(::pipe(output), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The tool gets the read end as standard input and the write end as standard error. The ends
    // it does not use are closed in it, so it sees end of input once every writer has gone.
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 2);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    char* argv[] = {const_cast<char*>(BRANWICK_PLISTER_TOOL), const_cast<char*>("batch"),
                    const_cast<char*>("-"), nullptr};
    pid_t tool = 0;
    ASSERT_EQ(posix_spawn(&tool, argv[0], &actions, nullptr, argv, environ), 0);
    // The parent closes its copies of the tool's ends; while output[1] stayed open here, the read
    // loop below would never reach end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);

    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // The writer then pauses with the pipe still open, so the tool waits in the middle of the
        // second line.
        const QByteArray part = whole.left(whole.size() - 10); // a line and most of the next
        // _exit leaves the forked copy without running the test process's exit handlers.
        if (::write(input[1], part.constData(), size_t(part.size())) != part.size())
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(input[1]); // only the writer holds the input open now
    ::usleep(100000);
    ::kill(writer, SIGKILL);
    ASSERT_EQ(::waitpid(writer, nullptr, 0), writer);

    QByteArray said;
    char buffer[4096];
    // Standard error is read to its end before waiting on the tool, so a full pipe cannot block
    // the tool while the test waits for it to exit.
    for (ssize_t n; (n = ::read(output[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    ::close(output[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(tool, &status, 0), tool);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    // Only the missing-end message appears; the partial second line is not reported as a bad
    // command.
    EXPECT_EQ(QString::fromUtf8(said), missingEnd);
    EXPECT_TRUE(files.unchanged());
}

// A bad line is shown cut short: a huge one must not flood standard error.
TEST(PlisterEndTest, AHugeBadLineIsShownCutShort)
{
    const Files files;
    QTemporaryDir list;
    QByteArray line = "[\"set\",\"string\",\"";
    // 64 << 20 is 67,108,864 x characters, with no closing quote, bracket or line feed.
    line += QByteArray(64 << 20, 'x');
    const QString listFile = TestSandbox::writeFile(list.filePath("commands.txt"), line);
    // Frees the 64 MiB copy before the run.
    line.clear();
    const PlisterRun::Outcome outcome = PlisterRun::process({"batch", listFile}, {});
    EXPECT_EQ(outcome.status, 1);
    // However long the line, the message stays under 400 bytes and ends with the start of the line
    // followed by an ellipsis.
    EXPECT_LT(outcome.output.toUtf8().size(), 400) << outcome.output.left(400).toStdString();
    EXPECT_TRUE(outcome.output.startsWith("plister: command 1 failed: not a JSON array of strings: a string "
                                          "without its closing \""))
        << outcome.output.left(400).toStdString();
    EXPECT_TRUE(outcome.output.endsWith(QStringLiteral("xxx…\n")));
    EXPECT_TRUE(files.unchanged());
}

// A well-formed command that names a huge argument in its failure is cut short too, single or batched.
TEST(PlisterEndTest, AHugeArgumentInAFailureIsShownCutShort)
{
    const Files files;
    const QString huge(100 * 1024, QLatin1Char('y')); // within the system's bound on one argument
    QTemporaryDir list;
    const QString listFile =
        TestSandbox::writeFile(list.filePath("commands.txt"), "[\"" + huge.toUtf8() + "\",\"x\"]\n");
    // The same command is run once as arguments and once as a batch line. Both fail on the
    // 102,400-character first argument, which the message quotes cut short.
    const PlisterRun::Outcome outcomes[] = {PlisterRun::process(QStringList{huge, QStringLiteral("x")}),
                                            PlisterRun::process({"batch", listFile}, {})};
    for (const PlisterRun::Outcome& outcome : outcomes) {
        EXPECT_EQ(outcome.status, 1);
        EXPECT_LT(outcome.output.toUtf8().size(), 10000) << outcome.output.left(300).toStdString();
        EXPECT_TRUE(outcome.output.contains(QStringLiteral("yyy…")))
            << outcome.output.left(300).toStdString();
    }
    EXPECT_TRUE(files.unchanged());
}

} // namespace
