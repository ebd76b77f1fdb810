#include "LockedFile.h"
#include "WindowHarness.h"

#include "browser/plistBrowser.h"
#include "ui/Window1.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

namespace
{

using W = WindowHarness;

const QString stale = QStringLiteral("stale backup");

QString installedPath(const WindowHarness& h)
{
    return h.macrosFolder() + QStringLiteral("/Macros_LaTeX.plist");
}

QString backupPath(const WindowHarness& h)
{
    return h.macrosFolder() + QStringLiteral("/Macros_latex_orig.plist");
}

} // namespace

TEST(Backup, StartUpMakesTheBackupACopyOfTheInstalledFile)
{
    for (bool hadBackup : {true, false}) {
        SCOPED_TRACE(hadBackup);
        W h(W::Options{true, false, true, false});
        if (hadBackup)
            TestSandbox::writeFile(backupPath(h), stale.toUtf8());
        h.window->Event_Activate();
        EXPECT_EQ(TestSandbox::readFile(backupPath(h)), TestSandbox::readFile(installedPath(h)));
        EXPECT_TRUE(h.sandbox.dialogs.messages.isEmpty());
    }
}

TEST(Backup, AnUndeletableBackupIsReportedAndStartUpGoesOn)
{
    W h(W::Options{true, false, true, false});
    TestSandbox::writeFile(backupPath(h), stale.toUtf8());
    LockedFile lock(h.macrosFolder());
    if (!lock.locked())
        GTEST_SKIP() << lock.reason().toStdString();
    Window1& w = *h.window;
    w.Event_Activate();
    EXPECT_EQ(
        h.sandbox.dialogs.messages,
        QStringList{QStringLiteral("Unable to delete old backup file Macros_latex_orig.plist\nError code: ") +
                    QString::number(lock.deniedCode())});
    EXPECT_EQ(TestSandbox::readFile(backupPath(h)), stale.toUtf8());
    EXPECT_TRUE(w.activated);
    EXPECT_FALSE(w.ignore);
    EXPECT_GT(w.Listbox1->rowCount(), 0);
    EXPECT_EQ(w.Listbox2->rowCount(), 2);
}

TEST(Revert, RestoresTheStartStateAsOftenAsAsked)
{
    using Change = std::function<void(const QString& installed)>;
    const struct {
        const char* title;
        Change change;
    } cases[] = {
        {"Dropped", [](const QString& f) { QFile::remove(f); }},
        {"Changed",
         [](const QString& f) { TestSandbox::writeFile(f, W::plist({W::macro(QStringLiteral("x"))})); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        W h;
        Window1& w = *h.window;
        const QByteArray start = TestSandbox::readFile(installedPath(h));
        const int rows = w.Listbox1->rowCount();
        w.Listbox2->click(0, 2);
        const QString rightName = w.TextField2->text();
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            c.change(installedPath(h));
            w.Listbox1->load();
            ASSERT_NE(w.Listbox1->rowCount(), rows);
            w.PushButton1_Action();
            EXPECT_EQ(h.sandbox.dialogs.messages.size(), round);
            EXPECT_EQ(h.sandbox.dialogs.messages.last(), QStringLiteral("Reversion successful"));
            EXPECT_EQ(TestSandbox::readFile(installedPath(h)), start);
            EXPECT_EQ(w.Listbox1->rowCount(), rows);
            EXPECT_EQ(TestSandbox::readFile(backupPath(h)), start);
            EXPECT_EQ(w.TextField2->text(), rightName);
        }
    }
}

TEST(Revert, WithoutABackupNothingHappens)
{
    using Setup = std::function<void(W & h)>;
    const struct {
        const char* title;
        Setup setup;
    } cases[] = {
        {"BackupRemoved", [](W& h) { QFile::remove(backupPath(h)); }},
        {"OtherLeftFile",
         [](W& h) {
             h.window->PopupMenu2->setCurrentIndex(
                 h.window->PopupMenu2->findText(QStringLiteral("Macros_Context")));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        W h;
        c.setup(h);
        const QString shown = h.window->Listbox1->plfile.path();
        const QByteArray changed = W::plist({W::macro(QStringLiteral("changed"))});
        TestSandbox::writeFile(shown, changed);
        h.window->PushButton1_Action();
        EXPECT_TRUE(h.sandbox.dialogs.messages.isEmpty());
        EXPECT_EQ(TestSandbox::readFile(shown), changed);
    }
}

TEST(Revert, AnInstalledFileThatCannotBeReplacedIsReportedAndKept)
{
    W h;
    Window1& w = *h.window;
    const QByteArray changed = W::plist({W::macro(QStringLiteral("changed"))});
    TestSandbox::writeFile(installedPath(h), changed);
    w.Listbox1->load();
    LockedFile lock(h.macrosFolder());
    if (!lock.locked())
        GTEST_SKIP() << lock.reason().toStdString();
    w.PushButton1_Action();
    EXPECT_EQ(h.sandbox.dialogs.messages,
              QStringList{QStringLiteral("Unable to delete existing Macros_latex.plist")});
    EXPECT_EQ(TestSandbox::readFile(installedPath(h)), changed);
    EXPECT_EQ(w.Listbox1->rowCount(), 1);
}
