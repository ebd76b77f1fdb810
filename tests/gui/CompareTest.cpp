/*
 * Tests Compare, which writes each side's name and content into a fresh folder under the temporary
 * folder and runs a diff viewer on those files. scriptDiff stands in for the viewer through the
 * sandbox runner and records what it saw at the moment it was called, before the window removes
 * anything. When a viewer ends, an "identical" message is given according to its output and its
 * folder is removed. The tests cover several outputs, a second comparison while the first still
 * runs, closing the window, making file names safe, finding no viewer and a Linux viewer found on
 * the path.
 */
#include "WindowHarness.h"

#include "browser/MacroTree.h"
#include "ui/MacroComparison.h"
#include "ui/MainWindow.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

using W = WindowHarness;
using Call = ScriptedProcessRunner::Call;

// The viewer found in the sandbox's Applications folder, which is the user's own on Linux.
QString bbdiff(const W& h)
{
    // Built from the sandbox's folders, so the viewer path never points into a real installation.
    return h.sandbox.folders().applications() + QStringLiteral("/BBEdit.app/Contents/Helpers/bbdiff");
}

// One viewer call as the viewer saw it: its working folder, its arguments, the bytes of its two
// files and the folder's permission bits.
struct Seen {
    QString folder;
    QStringList args;
    QByteArray installed;
    QByteArray source;
    // Stays -1 when stat fails on the folder.
    int mode = -1;
};

// The names the viewer's panes show for a macro called name.
QString installedFile(const QString& name)
{
    // An en dash separates the side from the name; for example, Bold gives "Installed – Bold.txt".
    return QStringLiteral("Installed \u2013 ") + name + QStringLiteral(".txt");
}

QString sourceFile(const QString& name)
{
    return QStringLiteral("Source \u2013 ") + name + QStringLiteral(".txt");
}

// Scripts the viewer program to answer output when it ends and to record what it was given to compare:
// the files its last two arguments name, in its working folder.
void scriptDiff(W& h, QList<Seen>& seen, const QString& output, const QString& program)
{
    // seen is captured by reference, so it must outlive the runner's use of this script; output is
    // captured by value. The answer reports a started run with exit status 0 and the given output.
    h.sandbox.runner.script(program, [&seen, output](const Call& call) {
        Seen run;
        run.folder = call.workingFolder;
        run.args = call.args;
        // The viewer gets file names, not paths: the second-to-last argument is the installed side
        // and the last is the source side, both relative to the working folder.
        run.installed = TestSandbox::readFile(call.workingFolder + QLatin1Char('/') +
                                              call.args.value(call.args.size() - 2));
        run.source = TestSandbox::readFile(call.workingFolder + QLatin1Char('/') +
                                           call.args.value(call.args.size() - 1));
        struct stat info {
        };
        // Keeps only the permission bits; a folder of mode 040700 gives 040700 & 0777 = 0700.
        if (::stat(QFile::encodeName(call.workingFolder).constData(), &info) == 0)
            run.mode = int(info.st_mode & 0777);
        seen << run;
        ProcessRunner::Result result;
        result.started = true;
        result.exitStatus = 0;
        result.output = output;
        return result;
    });
}

// Both sides showing a macro of the same name.
void showSameName(MainWindow& w, const QString& name, const QString& left, const QString& right)
{
    w.leftPane().nameField()->setText(name);
    w.rightPane().nameField()->setText(name);
    w.leftPane().contentField()->setPlainText(left);
    w.rightPane().contentField()->setPlainText(right);
}

} // namespace

TEST(Compare, RunsTheViewerOnFilesNamedForTheSidesAndReportsIdenticalOutputWhenItEnds)
{
    // Judging by these cases, any output containing "identical" in any letter case counts as
    // identical; other text and empty output do not.
    const struct {
        const char* output;
        bool identical;
    } cases[] = {
        {"Files are IDENTICAL\n", true},  {"identical", true}, {"The two files are Identical.", true},
        {"2 differences found\n", false}, {"", false},         {"bbdiff: no such file", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        // A fresh harness for each case, so calls, messages and temporary folders from one case
        // never reach the next.
        W h(W::Options{true, true, true, true});
        MainWindow& w = *h.window;
        QList<Seen> seen;
        scriptDiff(h, seen, QString::fromLatin1(c.output), bbdiff(h));
        // The right side's empty content shows up as an empty source file; é is written as UTF-8.
        showSameName(w, QStringLiteral("Bold"), QStringLiteral("unsaved \u00e9dit\nline two"), QString());
        // Drops the calls made while the window started, so only the Compare call is counted.
        h.sandbox.runner.calls.clear();

        w.onCompareClicked();

        ASSERT_EQ(h.sandbox.runner.calls.size(), 1);
        ASSERT_EQ(seen.size(), 1);
        const Call& call = h.sandbox.runner.calls.at(0);
        EXPECT_EQ(call.program, bbdiff(h));
        // This viewer gets --wait and --resume in front of the two file names.
        EXPECT_EQ(call.args, (QStringList{"--wait", "--resume", installedFile("Bold"), sourceFile("Bold")}));
        EXPECT_TRUE(call.workingFolder.startsWith(h.sandbox.folders().temporary() + QLatin1Char('/')))
            << call.workingFolder.toStdString();
        // The comparison folder is open to its owner alone.
        EXPECT_EQ(seen[0].mode, 0700);
        EXPECT_EQ(seen[0].installed, QStringLiteral("unsaved \u00e9dit\nline two").toUtf8());
        EXPECT_EQ(seen[0].source, QByteArray());
        // Nothing is said while the viewer runs; its files stay for it.
        EXPECT_TRUE(h.sandbox.dialogs.messages.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(call.workingFolder + QLatin1Char('/') + installedFile("Bold")));

        // Ends the runs that have started and returns how many there were. The message and the
        // folder's removal come only at that end.
        EXPECT_EQ(h.sandbox.runner.finishStarted(), 1);

        EXPECT_EQ(h.sandbox.dialogs.messages,
                  c.identical ? QStringList{QStringLiteral("The two macros are identical.")} : QStringList());
        // At this point the viewer has ended, so its folder must already be removed.
        EXPECT_FALSE(QFileInfo::exists(call.workingFolder)) << "the files stay after the viewer ended";
    }
}

TEST(Compare, TheWindowWorksOnAndComparesAgainWhileAViewerRuns)
{
    W h(W::Options{true, true, true, true});
    MainWindow& w = *h.window;
    QList<Seen> seen;
    scriptDiff(h, seen, QString(), bbdiff(h));
    showSameName(w, QStringLiteral("Bold"), QStringLiteral("first left"), QStringLiteral("first right"));
    w.onCompareClicked();
    ASSERT_EQ(seen.size(), 1);
    ASSERT_EQ(h.sandbox.runner.startedRunning(), 1);

    // The event loop runs on: a queued call is made and the button is pressed again.
    bool handled = false;
    // A queued call runs while the viewer is still going, so Compare did not block the event loop.
    QTimer::singleShot(0, &w, [&handled] { handled = true; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(handled);
    showSameName(w, QStringLiteral("Italic"), QStringLiteral("second left"), QStringLiteral("second right"));
    ASSERT_FALSE(w.compareButton()->isHidden());
    w.compareButton()->click();

    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(h.sandbox.runner.startedRunning(), 2);
    // Each comparison has a folder of its own, with its own files.
    EXPECT_NE(seen[1].folder, seen[0].folder);
    EXPECT_EQ(seen[0].installed, QByteArray("first left"));
    EXPECT_EQ(seen[1].installed, QByteArray("second left"));
    EXPECT_EQ(seen[1].source, QByteArray("second right"));
    EXPECT_EQ(seen[1].args.mid(2), (QStringList{installedFile("Italic"), sourceFile("Italic")}));
    // The first folder's files are still there after the second comparison started.
    EXPECT_EQ(TestSandbox::readFile(seen[0].folder + QLatin1Char('/') + sourceFile("Bold")), "first right");
    EXPECT_TRUE(QFileInfo::exists(seen[1].folder + QLatin1Char('/') + installedFile("Italic")));

    // Each viewer's end takes its own folder.
    EXPECT_EQ(h.sandbox.runner.finishStarted(), 2);
    EXPECT_FALSE(QFileInfo::exists(seen[0].folder));
    EXPECT_FALSE(QFileInfo::exists(seen[1].folder));
}

TEST(Compare, FilesOfViewersStillRunningGoWithTheWindow)
{
    W h(W::Options{true, true, true, true});
    QList<Seen> seen;
    scriptDiff(h, seen, QStringLiteral("identical"), bbdiff(h));
    showSameName(*h.window, QStringLiteral("Bold"), QStringLiteral("left"), QStringLiteral("right"));
    h.window->onCompareClicked();
    ASSERT_EQ(seen.size(), 1);
    ASSERT_TRUE(QFileInfo::exists(seen[0].folder + QLatin1Char('/') + installedFile("Bold")));

    // Destroying the window removes the folder of a viewer that has not yet ended.
    h.window.reset();

    EXPECT_FALSE(QFileInfo::exists(seen[0].folder));
    // The viewer ending later tells nobody.
    EXPECT_EQ(h.sandbox.runner.finishStarted(), 1);
    EXPECT_TRUE(h.sandbox.dialogs.messages.isEmpty());
}

TEST(Compare, FileNamesHoldTheSideAndTheNameMadeSafe)
{
    const struct {
        QString name;
        QString file;
    } cases[] = {
        {QStringLiteral("Bold"), QStringLiteral("Installed \u2013 Bold.txt")},
        {QStringLiteral("a/b:c\\d"), QStringLiteral("Installed \u2013 a_b_c_d.txt")},
        {QStringLiteral("tab\there"), QStringLiteral("Installed \u2013 tab_here.txt")},
        {QStringLiteral(".."), QStringLiteral("Installed \u2013 ...txt")},
        {QString(), QStringLiteral("Installed \u2013 .txt")},
        {QStringLiteral("\u00e9t\u00e9 \U0001F600"),
         QStringLiteral("Installed \u2013 \u00e9t\u00e9 \U0001F600.txt")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(MacroComparison::fileName(QStringLiteral("Installed"), c.name), c.file);
    }
    // A long name is cut to fit a file name, never inside a character.
    const QString longName = QString(150, QChar(0x00e9)) + QStringLiteral("\U0001F600\U0001F600");
    const QString file = MacroComparison::fileName(QStringLiteral("Source"), longName);
    EXPECT_LE(file.toUtf8().size(), 255);
    EXPECT_TRUE(file.startsWith(QStringLiteral("Source \u2013 \u00e9")));
    EXPECT_TRUE(file.endsWith(QStringLiteral(".txt")));
    EXPECT_FALSE(file.contains(QChar(0xfffd)));
    EXPECT_EQ(QString::fromUtf8(file.toUtf8()), file);
}

TEST(Compare, WithoutADiffViewerNothingRuns)
{
    // Default options, and Compare is called directly: no viewer is run and nothing is said.
    W h;
    h.sandbox.runner.calls.clear();
    h.window->onCompareClicked();
    EXPECT_TRUE(h.sandbox.runner.calls.isEmpty());
    EXPECT_TRUE(h.sandbox.dialogs.messages.isEmpty());
}

TEST(Compare, OpensALinuxViewerFoundOnThePathWithTheTwoFilesAlone)
{
    // The harness is started only after the meld script exists and is executable, so the window is
    // built with that viewer in place.
    W h(W::Options{true, false, true, false});
    const QString meld =
        TestSandbox::writeFile(h.sandbox.root() + QStringLiteral("/bin/meld"), "#!/bin/sh\n");
    QFile::setPermissions(meld, QFile::permissions(meld) | QFile::ExeOwner);
    h.start();
    MainWindow& w = *h.window;
    QList<Seen> seen;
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
    // Unlike bbdiff, this viewer gets only the two file names, with no other arguments.
    EXPECT_EQ(h.sandbox.runner.calls.at(0).args, (QStringList{installedFile("Same"), sourceFile("Same")}));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].installed, QByteArray("left"));
}
