#include "editing/EditOperations.h"
#include "editing/PlisterCommands.h"
#include "model/MacroFileState.h"

#include "platform/QtProcessRunner.h"
#include "support/PlistReference.h"
#include "support/TestSandbox.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <random>

namespace
{

QByteArray macroFile(const QStringList& names)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                      "<key>name</key><string>ROOT</string><key>submenu</key><array>\n";
    for (const QString& name : names)
        text += "<dict><key>name</key><string>" + name.toUtf8() + "</string><key>content</key><string>" +
                name.toLower().toUtf8() + "</string></dict>\n";
    return text + "</array>\n</dict>\n</plist>\n";
}

// The real plister, or the real plister as an older one that neither runs batches nor checks states.
enum class Tool { Current, SingleRuns };

struct EditCase {
    const char* name;
    std::function<EditResult(const EditOperations&, const FileRef&, const MacroFileState&)> edit;
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

const EditCase editCases[] = {
    {"Delete", [](const EditOperations& e, const FileRef& f,
                  const MacroFileState& s) { return e.deleteItems(f, s, {"1"}); }},
    {"Save", [](const EditOperations& e, const FileRef& f,
                const MacroFileState& s) { return e.saveItem(f, s, "1", "typed", "B2"); }},
    {"Create",
     [](const EditOperations& e, const FileRef& f, const MacroFileState& s) {
         return e.createItem(f, s, EditOperations::NewKind::Item, "New", TreeRow{"1", false}, 2);
     }},
    {"Rearrange",
     [](const EditOperations& e, const FileRef& f, const MacroFileState& s) {
         return e.rearrange(f, s,
                            {{"insert", "0", "copy", f.path(), "/submenu/2", f.path(), "/submenu"},
                             {"remove", f.path(), "/submenu/3"}});
     }},
};

class EditChangedSince : public ::testing::TestWithParam<std::tuple<EditCase, Tool>>
{
protected:
    // The real tool, or the same as one without features (asked nothing).
    PlisterTool tool()
    {
        const QString path = QStringLiteral(BRANWICK_PLISTER_TOOL);
        return std::get<1>(GetParam()) == Tool::SingleRuns ? PlisterTool(path, sandbox.runner, QStringList())
                                                           : PlisterTool(path, sandbox.runner);
    }

    TestSandbox sandbox;
    QString path = sandbox.macrosFolder() + QStringLiteral("/Macros_Test.plist");
};

// Another program put an item at the top after the tree was read: every edit made for the old picture
// addresses the wrong items, so none is made, whichever tool runs it.
TEST_P(EditChangedSince, AFileChangedAfterItWasShownIsLeftAsItIs)
{
    TestSandbox::writeFile(path, macroFile({"A", "B", "C"}));
    const MacroFileState shown = MacroFileState::read(path);
    const QByteArray outside = macroFile({"Top", "A", "B", "C"});
    TestSandbox::writeFile(path, outside);

    const PlisterTool plister = tool();
    const EditResult result =
        std::get<0>(GetParam())
            .edit(EditOperations(plister, sandbox.folders().temporary()), FileRef(path), shown);

    EXPECT_TRUE(result.changedSince);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join('\n').toStdString();
    EXPECT_EQ(TestSandbox::readFile(path), outside);
}

// The same edit on the file as shown goes through.
TEST_P(EditChangedSince, TheFileAsShownIsChanged)
{
    const QByteArray before = macroFile({"A", "B", "C"});
    TestSandbox::writeFile(path, before);

    const PlisterTool plister = tool();
    const EditResult result = std::get<0>(GetParam())
                                  .edit(EditOperations(plister, sandbox.folders().temporary()), FileRef(path),
                                        MacroFileState::ofBytes(before));

    EXPECT_TRUE(result.ok()) << result.errors.join('\n').toStdString();
    EXPECT_NE(TestSandbox::readFile(path), before);
}

INSTANTIATE_TEST_SUITE_P(EditOperations, EditChangedSince,
                         ::testing::Combine(::testing::ValuesIn(editCases),
                                            ::testing::Values(Tool::Current, Tool::SingleRuns)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Tool::Current ? "Batch" : "SingleRuns");
                         });

class EditOutcome : public ::testing::Test
{
protected:
    // Answers --version with line and every other run with run.
    void script(const QString& line, const std::function<ProcessRunner::Result(const QByteArray&)>& run)
    {
        sandbox.runner.script(tool.path(), [=](const ScriptedProcessRunner::Call& call) {
            if (call.args == QStringList{"--version"})
                return ProcessRunner::Result{true, 0, line + "\n"};
            return run(call.input);
        });
    }

    QStringList names() const { return PlistReference::topLevelNames(path); }

    TestSandbox sandbox;
    const PlisterTool tool{QStringLiteral("/opt/tools/plister"), sandbox.runner};
    QString path = sandbox.macrosFolder() + QStringLiteral("/Macros_Test.plist");
};

// A tool that checks states is told the shown state first and the end last, and its refusal is "changed
// since".
TEST_F(EditOutcome, AToolThatChecksStatesIsToldTheStateAndTheEnd)
{
    const QByteArray before = macroFile({"A", "B"});
    TestSandbox::writeFile(path, before);
    QByteArray sent;
    script("plister (Branwick) 0.3 batch if-sha256 end lock", [&](const QByteArray& input) {
        sent = input;
        return ProcessRunner::Result{true, PlisterCommands::changedSinceStatus,
                                     "plister: command 1 failed: changed\nplister if-sha256\n"};
    });

    const EditResult result = EditOperations(tool, sandbox.folders().temporary())
                                  .deleteItems(FileRef(path), MacroFileState::ofBytes(before), {"0"});

    const QList<QByteArray> lines = sent.split('\n');
    ASSERT_EQ(lines.size(), 4) << sent.toStdString();
    EXPECT_EQ(lines[0], "[\"if-sha256\",\"" + path.toUtf8() + "\",\"" +
                            MacroFileState::ofBytes(before).sha256().toUtf8() + "\"]");
    EXPECT_EQ(lines[1], "[\"remove\",\"" + path.toUtf8() + "\",\"/submenu/0\"]");
    EXPECT_EQ(lines[2], "[\"end\"]");
    EXPECT_TRUE(result.changedSince);
    EXPECT_TRUE(result.errors.isEmpty());
}

// A run that dies after it replaced the file is judged by the file: nothing more is removed, and the tree is
// to be shown as the file now is.
TEST_F(EditOutcome, ARunKilledAfterItsWriteRemovesNothingMore)
{
    const QByteArray before = macroFile({"A", "B", "C", "D", "E"});
    TestSandbox::writeFile(path, before);
    int runs = 0;
    script("plister (Branwick) 0.3 batch if-sha256 end lock", [&](const QByteArray& input) {
        ++runs;
        QtProcessRunner().runWithInput(QStringLiteral(BRANWICK_PLISTER_TOOL), {"batch", "-"}, input);
        return ProcessRunner::Result{true, -1, {}};
    });

    const EditResult result = EditOperations(tool, sandbox.folders().temporary())
                                  .deleteItems(FileRef(path), MacroFileState::ofBytes(before), {"1", "3"});

    EXPECT_EQ(runs, 1);
    EXPECT_EQ(names(), (QStringList{"A", "C", "E"}));
    EXPECT_TRUE(result.changedSince);
    ASSERT_EQ(result.errors.size(), 1);
    EXPECT_TRUE(result.errors[0].endsWith(" is no longer as it was shown; it is shown as it is now."))
        << result.errors[0].toStdString();
}

// Kill trials: the real tool is killed at random moments of a Delete. Whatever the moment, the file is either
// as it was (and the user is told nothing changed) or exactly the Delete's result (and the tree is to be
// shown anew); never a removal more.
TEST_F(EditOutcome, ADeleteKilledAtAnyMomentLeavesTheFileAsItWasOrAsAsked)
{
    const QByteArray before = macroFile({"A", "B", "C", "D", "E", "F", "G"});
    std::mt19937 random(19);
    int asked = 0, unchanged = 0;
    for (int trial = 0; trial < 24; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        TestSandbox::writeFile(path, before);
        const int delayMs = std::uniform_int_distribution<int>(0, 12)(random);
        script("plister (Branwick) 0.3 batch if-sha256 end lock", [&](const QByteArray& input) {
            QProcess run;
            run.start(QStringLiteral(BRANWICK_PLISTER_TOOL), {"batch", "-"});
            run.waitForStarted();
            run.write(input);
            run.closeWriteChannel();
            if (!run.waitForFinished(delayMs)) {
                run.kill();
                run.waitForFinished();
                return ProcessRunner::Result{true, -1, {}};
            }
            return ProcessRunner::Result{true, run.exitCode(), QString::fromUtf8(run.readAll())};
        });

        const EditResult result =
            EditOperations(tool, sandbox.folders().temporary())
                .deleteItems(FileRef(path), MacroFileState::ofBytes(before), {"1", "4"});

        const QStringList now = names();
        if (now == QStringList{"A", "C", "D", "F", "G"}) {
            ++asked;
            EXPECT_TRUE(result.ok() || result.changedSince);
        } else {
            ++unchanged;
            EXPECT_EQ(TestSandbox::readFile(path), before);
            ASSERT_EQ(result.errors.size(), 1);
            EXPECT_TRUE(result.errors[0].endsWith(" is as it was.")) << result.errors[0].toStdString();
        }
    }
    std::cout << asked << " trials deleted, " << unchanged << " left the file as it was\n";
}

// A failure no command is to blame for (the file could not be written) names the file, not a command.
TEST_F(EditOutcome, AWriteFailureNamesTheFile)
{
    const QByteArray before = macroFile({"A"});
    TestSandbox::writeFile(path, before);
    script("plister (Branwick) 0.2 batch", [](const QByteArray&) {
        return ProcessRunner::Result{true, 1, "plister: cannot write: No space\n"};
    });

    const EditResult result = EditOperations(tool, sandbox.folders().temporary())
                                  .saveItem(FileRef(path), MacroFileState::ofBytes(before), "0", "c", "n");

    EXPECT_EQ(result.errors, QStringList{"Error writing " + path +
                                         "\nPlister returned plister: cannot write: No "
                                         "space\nNothing was changed: " +
                                         path + " is as it was."});
}

} // namespace
