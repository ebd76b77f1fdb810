#include "WindowHarness.h"

#include "browser/MacroTree.h"
#include "ui/MainWindow.h"

#include <QFileInfo>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

using W = WindowHarness;
using Call = ScriptedProcessRunner::Call;

const QString bbdiff = QStringLiteral("/Applications/BBEdit.app/Contents/Helpers/bbdiff");

struct Seen {
    QString folder;
    QByteArray f1;
    QByteArray f2;
    int mode = -1;
};

// Scripts bbdiff to answer output and to record what it was given to compare.
void scriptDiff(W& h, Seen& seen, const QString& output)
{
    h.sandbox.runner.script(bbdiff, [&seen, output](const Call& call) {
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
        scriptDiff(h, seen, QString::fromLatin1(c.output));
        w.leftTree->showDetails(0, 1);
        w.leftContentField->setPlainText(QStringLiteral("unsaved \u00e9dit\nline two"));
        w.rightContentField->setPlainText(QString());
        h.sandbox.runner.calls.clear();

        w.onCompareClicked();

        ASSERT_EQ(h.sandbox.runner.calls.size(), 1);
        const Call& call = h.sandbox.runner.calls.at(0);
        EXPECT_EQ(call.program, bbdiff);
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
    scriptDiff(h, seen, QString());
    w.leftContentField->setPlainText(QStringLiteral("a much longer first left text"));
    w.rightContentField->setPlainText(QStringLiteral("first right"));
    w.onCompareClicked();
    EXPECT_EQ(seen.f2, QByteArray("first right"));

    w.leftContentField->setPlainText(QStringLiteral("short"));
    w.rightContentField->setPlainText(QString());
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
