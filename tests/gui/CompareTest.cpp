#include "WindowHarness.h"

#include "browser/MacroTree.h"
#include "ui/MainWindow.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

using W = WindowHarness;
using Call = ScriptedProcessRunner::Call;

// The viewer found in the sandbox's Applications folder, which is the user's own on Linux.
QString bbdiff(const W& h)
{
    return h.sandbox.folders().applications() + QStringLiteral("/BBEdit.app/Contents/Helpers/bbdiff");
}

struct Seen {
    QString folder;
    QByteArray f1;
    QByteArray f2;
    int mode = -1;
};

// Scripts the viewer program to answer output and to record what it was given to compare.
void scriptDiff(W& h, Seen& seen, const QString& output, const QString& program)
{
    h.sandbox.runner.script(program, [&seen, output](const Call& call) {
        seen.folder = call.workingFolder;
        seen.f1 = TestSandbox::readFile(call.workingFolder + QStringLiteral("/f1.txt"));
        seen.f2 = TestSandbox::readFile(call.workingFolder + QStringLiteral("/f2.txt"));
        struct stat info {
        };
        if (::stat(QFile::encodeName(call.workingFolder).constData(), &info) == 0)
            seen.mode = int(info.st_mode & 0777);
        ProcessRunner::Result result;
        result.started = true;
        result.exitStatus = 0;
        result.output = output;
        return result;
    });
}

} // namespace

TEST(Compare, RunsTheViewerOnTheTwoFieldsAndReportsIdenticalOutput)
{
    const struct {
        const char* output;
        bool identical;
    } cases[] = {
        {"Files are IDENTICAL\n", true},  {"identical", true}, {"The two files are Identical.", true},
        {"2 differences found\n", false}, {"", false},         {"bbdiff: no such file", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        W h(W::Options{true, true, true, true});
        MainWindow& w = *h.window;
        Seen seen;
        scriptDiff(h, seen, QString::fromLatin1(c.output), bbdiff(h));
        w.leftPane().tree()->showDetails(0);
        w.leftPane().contentField()->setPlainText(QStringLiteral("unsaved \u00e9dit\nline two"));
        w.rightPane().contentField()->setPlainText(QString());
        h.sandbox.runner.calls.clear();

        w.onCompareClicked();

        ASSERT_EQ(h.sandbox.runner.calls.size(), 1);
        const Call& call = h.sandbox.runner.calls.at(0);
        EXPECT_EQ(call.program, bbdiff(h));
        EXPECT_EQ(call.args, (QStringList{"--wait", "--resume", "f1.txt", "f2.txt"}));
        EXPECT_TRUE(call.workingFolder.startsWith(h.sandbox.folders().temporary() + QLatin1Char('/')))
            << call.workingFolder.toStdString();
        EXPECT_EQ(seen.mode, 0700);
        EXPECT_EQ(seen.f1, QStringLiteral("unsaved \u00e9dit\nline two").toUtf8());
        EXPECT_EQ(seen.f2, QByteArray());
        EXPECT_EQ(h.sandbox.dialogs.messages,
                  c.identical ? QStringList{QStringLiteral("The two macros are identical.")} : QStringList());
    }
}

TEST(Compare, ASecondComparisonReplacesTheFiles)
{
    W h(W::Options{true, true, true, true});
    MainWindow& w = *h.window;
    Seen seen;
    scriptDiff(h, seen, QString(), bbdiff(h));
    w.leftPane().contentField()->setPlainText(QStringLiteral("a much longer first left text"));
    w.rightPane().contentField()->setPlainText(QStringLiteral("first right"));
    w.onCompareClicked();
    EXPECT_EQ(seen.f2, QByteArray("first right"));

    w.leftPane().contentField()->setPlainText(QStringLiteral("short"));
    w.rightPane().contentField()->setPlainText(QString());
    w.onCompareClicked();
    EXPECT_EQ(seen.f1, QByteArray("short"));
    EXPECT_EQ(seen.f2, QByteArray());
}

TEST(Compare, WithoutADiffViewerNothingRuns)
{
    W h;
    h.sandbox.runner.calls.clear();
    h.window->onCompareClicked();
    EXPECT_TRUE(h.sandbox.runner.calls.isEmpty());
    EXPECT_TRUE(h.sandbox.dialogs.messages.isEmpty());
}

TEST(Compare, OpensALinuxViewerFoundOnThePathWithTheTwoFilesAlone)
{
    W h(W::Options{true, false, true, false});
    const QString meld =
        TestSandbox::writeFile(h.sandbox.root() + QStringLiteral("/bin/meld"), "#!/bin/sh\n");
    QFile::setPermissions(meld, QFile::permissions(meld) | QFile::ExeOwner);
    h.start();
    MainWindow& w = *h.window;
    Seen seen;
    scriptDiff(h, seen, QString(), meld);
    w.leftPane().nameField()->setText(QStringLiteral("Same"));
    w.rightPane().nameField()->setText(QStringLiteral("Same"));
    EXPECT_FALSE(w.compareButton()->isHidden());
    EXPECT_TRUE(w.compareButton()->isEnabled());
    w.leftPane().contentField()->setPlainText(QStringLiteral("left"));
    h.sandbox.runner.calls.clear();

    w.onCompareClicked();

    ASSERT_EQ(h.sandbox.runner.calls.size(), 1);
    EXPECT_EQ(h.sandbox.runner.calls.at(0).program, meld);
    EXPECT_EQ(h.sandbox.runner.calls.at(0).args, (QStringList{"f1.txt", "f2.txt"}));
    EXPECT_EQ(seen.f1, QByteArray("left"));
}
