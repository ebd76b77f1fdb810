/*
 * Checks the batch mode of the plister tool from four sides. It checks how PlisterTool decides,
 * from one scripted "--version" probe, whether the tool takes batches. It checks that
 * PlisterCommands::batchInput writes commands as JSON lines matching Qt's own writer byte for
 * byte, and how PlisterCommands::batchFailure turns a batch's failure into the message a single
 * run would give. It also checks how EditOperations::deleteItems behaves with the real built tool.
 * The sandbox's runner records every call, so the tests count runs and read arguments from it.
 */
#include "editing/EditOperations.h"
#include "editing/PlisterCommands.h"
#include "editing/PlisterTool.h"
#include "model/MacroFileState.h"

#include "support/PlistReference.h"
#include "support/TestSandbox.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <iterator>

namespace
{

// One version probe: name labels the case, exitStatus and output are what the scripted runner
// answers to "--version", and batch is the expected hasBatch() result.
struct VersionCase {
    const char* name;
    int exitStatus;
    QString output;
    bool batch;
};

// Lets googletest print a case by its name alone instead of dumping the struct's bytes.
void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlisterVersion : public ::testing::TestWithParam<VersionCase>
{
protected:
    TestSandbox sandbox;
    // Must stay after sandbox: members are built in declaration order, and the tool holds the
    // sandbox's runner, so the runner must exist first. Each test scripts the runner's answer for
    // this path.
    const PlisterTool tool{QStringLiteral("/opt/tools/plister"), sandbox.runner};
};

// Branwick picks batch or one run per command by what "plister --version" says, and asks once per run: copies
// of the tool share the answer.
TEST_P(PlisterVersion, PicksBatchOnlyForBranwicksPlisterWithTheFeature)
{
    const VersionCase& c = GetParam();
    // The script has to be in place before the first hasBatch(), since that call runs the probe.
    sandbox.runner.script(tool.path(), c.exitStatus, c.output);
    EXPECT_EQ(tool.hasBatch(), c.batch);
    // The copy asks again, yet the next check still finds a single call: the copy reuses the first
    // probe's answer instead of running the tool a second time.
    EXPECT_EQ(PlisterTool(tool).hasBatch(), c.batch);
    ASSERT_EQ(sandbox.runner.calls.size(), 1);
    EXPECT_EQ(sandbox.runner.calls.first().args, QStringList{QStringLiteral("--version")});
}

// Batch comes out true only when the probe exits 0 and its output carries the marker in
// parentheses, a version number and the word batch. The marker with batch but no number gives
// false, and so do batch without the marker, a nonzero exit with the right text, usage text and
// silence. The lambda names each instance after its case, so the names must stay valid test
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    PlisterBatchMode, PlisterVersion,
    ::testing::Values(VersionCase{"OurBatchPlister", 0, "plister (Branwick) 0.2 batch\n", true},
                      VersionCase{"MoreFeatures", 0, "plister (Branwick) 0.3 undo batch\n", true},
                      VersionCase{"OurOlderPlister", 0, "plister (Branwick) 0.1\n", false},
                      VersionCase{"BatchIsNoVersion", 0, "plister (Branwick) batch\n", false},
                      VersionCase{"AnotherPlister", 0, "plister 2.0 batch\n", false},
                      VersionCase{"VersionRefused", 1, "plister (Branwick) 0.2 batch\n", false},
                      VersionCase{"UsageText", 1, "usage: plister remove FILE PATH\n", false},
                      VersionCase{"Silent", 0, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlisterBatchMode, ATargetThatCannotStartHasNoBatchMode)
{
    TestSandbox sandbox;
    // A path under the sandbox that does not exist and a default-constructed tool both fail to
    // start, and both report no batch mode.
    EXPECT_FALSE(PlisterTool(sandbox.root() + QStringLiteral("/missing/plister"), sandbox.runner).hasBatch());
    EXPECT_FALSE(PlisterTool().hasBatch());
}

TEST(PlisterBatchMode, InputIsOneCompactJsonArrayPerLine)
{
    // Two commands give two lines, each ending in a newline. The first argument shows the
    // escaping: the quote becomes \", the line feed \n and the backslash \\, while $ and the blank
    // pass as they are.
    const QByteArray input =
        PlisterCommands::batchInput({{"set", "string", "$a$ \"q\"\n\\x", "/m.plist", "/submenu/0/content"},
                                     {"remove", "/m.plist", "/submenu/1"}});
    EXPECT_EQ(input,
              QByteArrayLiteral(
                  "[\"set\",\"string\",\"$a$ \\\"q\\\"\\n\\\\x\",\"/m.plist\",\"/submenu/0/content\"]\n"
                  "[\"remove\",\"/m.plist\",\"/submenu/1\"]\n"));
}

// Every ASCII character and characters at each UTF-8 length's bounds, each alone and in runs between
// others, come out as Qt's own JSON writer puts them.
TEST(PlisterBatchMode, InputEscapesEveryCharacterAsQtsJsonWriterDoes)
{
    // Every code unit from 0 to 0x7F, control characters and NUL included, in one string.
    QString every;
    for (char16_t c = 0; c < 0x80; ++c)
        every += QChar(c);
    // Beyond the ASCII run: an empty argument, a plain run, a quote and backslash alone, mixed
    // escapes with non-ASCII, and the bounds of two-, three- and four-byte UTF-8. Those are U+0080
    // to U+07FF, U+0800 to U+FFFF with both sides of the surrogate range, and U+10000 to U+10FFFF,
    // followed by a lone tab.
    const QStringList args = {every,
                              QString(),
                              QStringLiteral("plain run"),
                              QStringLiteral("\"\\"),
                              QStringLiteral("a\nb\u0001c \u2260 \U0001F600 \u00e9"),
                              QStringLiteral("\u0080\u07ff\u0800\ud7ff\ue000\uffff\U00010000\U0010FFFF"),
                              QStringLiteral("\t")};
    QByteArray expected;
    QList<QStringList> commands;
    for (const QString& arg : args) {
        // Each argument sits next to its own doubled copy, so characters appear both alone and in
        // runs. The expected bytes come from QJsonDocument in compact form plus the newline that
        // batchInput adds after each command.
        expected +=
            QJsonDocument(QJsonArray::fromStringList({arg, arg + arg})).toJson(QJsonDocument::Compact) + '\n';
        commands.append({arg, arg + arg});
    }
    EXPECT_EQ(PlisterCommands::batchInput(commands), expected);
}

// A surrogate without its partner goes as QString::toUtf8() gives it: plister sees what a single run's
// argument would carry.
TEST(PlisterBatchMode, InputCarriesALoneSurrogateAsToUtf8Does)
{
    // Lone high and low surrogates at the start, middle and end, a low-then-high order and one
    // proper pair: nine code units, so std::size gives 9 for the QString length.
    const char16_t units[] = {u'a', 0xD800, u'b', 0xDC00, 0xDC00, 0xD800, 0xD83D, 0xDE00, 0xD800};
    const QString arg(reinterpret_cast<const QChar*>(units), std::size(units));
    // None of these characters needs a JSON escape, so the expected line is just the toUtf8()
    // bytes between quotes.
    EXPECT_EQ(PlisterCommands::batchInput({{arg}}), "[\"" + arg.toUtf8() + "\"]\n");
}

// One batch failure: output is what the tool printed, shown is the message expected from
// batchFailure, and failedCommand is the zero-based index of the failing command, or -1 when none
// is named.
struct FailureCase {
    const char* name;
    QString output;
    QString shown;
    int failedCommand;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlisterBatchFailure : public ::testing::TestWithParam<FailureCase>
{
};

// A failed batch is told as a single run of its failing command would be.
TEST_P(PlisterBatchFailure, NamesTheFailingCommandWithASingleRunsOutput)
{
    const FailureCase& c = GetParam();
    // The batch here held 3 commands, which bounds the command numbers taken as valid.
    const PlisterTool::Outcome outcome = PlisterCommands::batchFailure(c.output, 3);
    EXPECT_EQ(outcome.output, c.shown);
    EXPECT_EQ(outcome.failedCommand, c.failedCommand);
}

// In SecondCommand, "command 2" maps to index 1; its "command 2 failed: " prefix and the echoed
// command line after it are dropped, leaving "plister: " and the reason. Output that names no
// command, or a number beyond the 3 commands such as 4, passes on whole with -1.
INSTANTIATE_TEST_SUITE_P(
    PlisterBatchMode, PlisterBatchFailure,
    ::testing::Values(
        FailureCase{"SecondCommand",
                    "plister: command 2 failed: no item at /submenu/9\n/p remove /m /submenu/9\n",
                    "plister: no item at /submenu/9\n", 1},
        FailureCase{"WriteFailure", "plister: cannot write /m: Permission denied\n",
                    "plister: cannot write /m: Permission denied\n", -1},
        FailureCase{"NumberBeyondTheCommands", "plister: command 4 failed: x\ny\n",
                    "plister: command 4 failed: x\ny\n", -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Delete with the real tool: one batch when every row can go; when one cannot, every other is still removed.
class PlisterBatchDelete : public ::testing::Test
{
protected:
    // Each test starts from a fresh file with three top-level items A, B and C.
    void SetUp() override { TestSandbox::writeFile(file, text); }

    // Counts every recorded call, the "--version" probe included, so tests compare counts taken
    // before and after an edit.
    int runs() const { return static_cast<int>(sandbox.runner.calls.size()); }

    QStringList names() const { return PlistReference::topLevelNames(file); }

    TestSandbox sandbox;
    // The tool path comes from the build, so these tests run the real plister.
    const PlisterTool tool{QStringLiteral(BRANWICK_PLISTER_TOOL), sandbox.runner};
    QString file = sandbox.macrosFolder() + QStringLiteral("/Macros_Test.plist");
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                      "<key>name</key><string>ROOT</string><key>submenu</key><array>\n"
                      "<dict><key>name</key><string>A</string><key>content</key><string>a</string></dict>\n"
                      "<dict><key>name</key><string>B</string><key>content</key><string>b</string></dict>\n"
                      "<dict><key>name</key><string>C</string><key>content</key><string>c</string></dict>\n"
                      "</array>\n</dict>\n</plist>\n";
};

TEST_F(PlisterBatchDelete, AllRowsInOneRun)
{
    // Asserting hasBatch() runs the probe first, so the count taken next already includes it and
    // the difference below is the edit's runs alone.
    ASSERT_TRUE(tool.hasBatch());
    const int before = runs();
    const EditResult result = EditOperations(tool, sandbox.folders().temporary())
                                  .deleteItems(FileRef(file), MacroFileState::read(file), {"0", "2"});
    EXPECT_TRUE(result.ok()) << result.errors.join('\n').toStdString();
    EXPECT_EQ(runs() - before, 1);
    EXPECT_EQ(names(), QStringList{"B"});
}

// A Delete is one change like Save: a row that cannot go keeps every other row, and the message names it.
TEST_F(PlisterBatchDelete, ARowThatCannotGoKeepsEveryRow)
{
    const EditResult result = EditOperations(tool, sandbox.folders().temporary())
                                  .deleteItems(FileRef(file), MacroFileState::read(file), {"0", "1,4", "2"});
    ASSERT_EQ(result.errors.size(), 1);
    // The message names the failing row path, then the tool's output after "Plister returned ",
    // and ends by saying the file is as it was.
    EXPECT_TRUE(result.errors.first().startsWith("Error trying to remove 1,4\nPlister returned plister: "))
        << result.errors.first().toStdString();
    EXPECT_TRUE(result.errors.first().endsWith(" is as it was.")) << result.errors.first().toStdString();
    EXPECT_EQ(names(), (QStringList{"A", "B", "C"}));
}

} // namespace
