/*
 * Tests the backup of the installed macro file that the main window makes when it is first
 * activated, and the Revert action that copies that backup back over the installed file.
 * WindowHarness builds a MainWindow over a sandboxed macros folder, and the sandbox's dialog
 * recorder collects every message the window shows, so each test checks the exact text. LockedFile
 * makes a folder or file unwritable to reach the failure paths, and a test skips itself when the
 * lock cannot be set. The backup tests check file bytes, existence, inode and modification time.
 * The revert tests change the installed file, reload the left tree and then revert.
 */
#include "LockedFile.h"
#include "WindowHarness.h"

#include "browser/MacroTree.h"
#include "model/MacroPlistCheck.h"
#include "platform/FileRef.h"
#include "ui/InstalledBackup.h"
#include "ui/MainWindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

namespace
{

using W = WindowHarness;

// Bytes put in a backup beforehand, which must either survive or be replaced.
const QString stale = QStringLiteral("stale backup");

QString installedPath(const WindowHarness& h)
{
    return h.macrosFolder() + QStringLiteral("/Macros_LaTeX.plist");
}

QString backupPath(const WindowHarness& h)
{
    return h.macrosFolder() + QStringLiteral("/Macros_latex_orig.plist");
}

// An installed file that is no macro plist.
struct BrokenInstalled {
    const char* title;
    QByteArray bytes;
};

// Each entry is bytes that MacroPlistCheck rejects (asserted below): unbalanced tags, no bytes at
// all, an array as root, no plist element, no submenu, and an entity XML does not define.
const BrokenInstalled brokenInstalledFiles[] = {
    {"NotXml", "<plist><dict><array></dict>"},
    {"Empty", ""},
    {"ArrayRoot", "<?xml version=\"1.0\"?><plist><array><dict/></array></plist>"},
    {"NoPlist", "<dict><key>submenu</key><array/></dict>"},
    {"NoItems", "<plist><dict><key>name</key><string>ROOT</string></dict></plist>"},
    {"UndefinedEntity", W::plist({W::macro(QStringLiteral("A &nbsp; B"))})},
};

void PrintTo(const BrokenInstalled& c, std::ostream* os)
{
    *os << c.title;
}

class BackupOfABrokenFile : public ::testing::TestWithParam<BrokenInstalled>
{
};

} // namespace

TEST_P(BackupOfABrokenFile, TheOldBackupIsKeptAndTheUserTold)
{
    const BrokenInstalled& c = GetParam();
    const QByteArray good = W::plist({W::macro(QStringLiteral("good"), QStringLiteral("g"))});
    // Each broken file is tried twice in a fresh harness: once with a good backup already in place
    // and once with none.
    for (bool hadBackup : {true, false}) {
        SCOPED_TRACE(hadBackup);
        // The second argument puts the broken bytes in place as the installed file before the
        // window is built.
        W h(W::Options{true, false, true, false}, {{QStringLiteral("Macros_LaTeX.plist"), c.bytes}});
        if (hadBackup)
            TestSandbox::writeFile(backupPath(h), good);
        const MacroPlistCheck::Result check = MacroPlistCheck::checkFile(c.bytes.toStdString());
        ASSERT_FALSE(check);
        // The expected message embeds the check's own reason word for word, so it follows any
        // change to MacroPlistCheck's wording.
        const QString reason = QString::fromStdString(check.message());
        h.window->onFirstActivation();
        const QString told = QStringLiteral("Macros_latex.plist cannot be read (") + reason +
                             (hadBackup ? QStringLiteral("). The backup Macros_latex_orig.plist was kept.")
                                        : QStringLiteral("). No backup was made."));
        ASSERT_FALSE(h.sandbox.dialogs.messages.isEmpty());
        EXPECT_EQ(h.sandbox.dialogs.messages.first(), told);
        // Byte for byte the backup that was there, or still none.
        EXPECT_EQ(TestSandbox::readFile(backupPath(h)), hadBackup ? good : QByteArray());
        EXPECT_EQ(QFile::exists(backupPath(h)), hadBackup);
        // The broken installed file is left as it was.
        EXPECT_EQ(TestSandbox::readFile(installedPath(h)), c.bytes);
        // Start-up still completes after the message.
        EXPECT_TRUE(h.window->isActivated());
    }
}

INSTANTIATE_TEST_SUITE_P(Backup, BackupOfABrokenFile, ::testing::ValuesIn(brokenInstalledFiles),
                         [](const auto& info) { return std::string(info.param.title); });

TEST(Backup, StartUpMakesTheBackupACopyOfTheInstalledFile)
{
    // A stale backup or no backup at all both end as a copy of the installed file, with no
    // message.
    for (bool hadBackup : {true, false}) {
        SCOPED_TRACE(hadBackup);
        W h(W::Options{true, false, true, false});
        if (hadBackup)
            TestSandbox::writeFile(backupPath(h), stale.toUtf8());
        h.window->onFirstActivation();
        EXPECT_EQ(TestSandbox::readFile(backupPath(h)), TestSandbox::readFile(installedPath(h)));
        EXPECT_TRUE(h.sandbox.dialogs.messages.isEmpty());
    }
}

namespace
{

// How the backup stands beside the installed file at start.
enum class BackupBefore { Same, SameSizeOtherBytes, OtherSize, Missing };

struct RewriteCase {
    const char* title;
    BackupBefore before;
    bool rewritten;
};

const RewriteCase rewriteCases[] = {
    {"HoldingTheSameBytes", BackupBefore::Same, false},
    {"SameSizeOtherBytes", BackupBefore::SameSizeOtherBytes, true},
    {"OtherSize", BackupBefore::OtherSize, true},
    {"Missing", BackupBefore::Missing, true},
};

void PrintTo(const RewriteCase& c, std::ostream* os)
{
    *os << c.title;
}

class BackupAtStart : public ::testing::TestWithParam<RewriteCase>
{
};

// stat's result is not checked; for a missing file info stays zeroed, which is what the Missing
// case records as the old state.
struct stat statOf(const QString& path)
{
    struct stat info {
    };
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

} // namespace

// A backup that already holds the installed file's bytes is left as it is, not even rewritten with them;
// any other is replaced.
TEST_P(BackupAtStart, IsWrittenOnlyWhenItDiffers)
{
    const RewriteCase& c = GetParam();
    W h(W::Options{true, false, true, false});
    const QByteArray installed = TestSandbox::readFile(installedPath(h));
    // The file must be long enough for the middle byte below to lie inside it.
    ASSERT_GT(installed.size(), 10);
    QByteArray before = installed;
    if (c.before == BackupBefore::SameSizeOtherBytes)
        before[installed.size() / 2] = before.at(installed.size() / 2) == 'x' ? 'y' : 'x';
    if (c.before == BackupBefore::OtherSize)
        before = installed + "\n";
    if (c.before != BackupBefore::Missing) {
        TestSandbox::writeFile(backupPath(h), before);
        // Dated in the past, so that any write shows in the date too.
        const struct timespec past[2] = {{946684800, 0}, {946684800, 0}};
        // Flags 0 sets both the access and modification times to the same past moment, following
        // symlinks.
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(backupPath(h)).constData(), past, 0), 0);
    }
    const struct stat old = statOf(backupPath(h));

    h.window->onFirstActivation();

    EXPECT_EQ(TestSandbox::readFile(backupPath(h)), installed);
    EXPECT_TRUE(h.sandbox.dialogs.messages.isEmpty());
    const struct stat now = statOf(backupPath(h));
    // A rewrite shows as a new modification time; when nothing should be written, the same inode
    // also rules out a new file put in the old one's place.
    if (c.rewritten) {
        EXPECT_NE(now.st_mtime, 946684800);
    } else {
        EXPECT_EQ(now.st_ino, old.st_ino);
        EXPECT_EQ(now.st_mtime, 946684800);
    }
}

INSTANTIATE_TEST_SUITE_P(Backup, BackupAtStart, ::testing::ValuesIn(rewriteCases),
                         [](const auto& info) { return std::string(info.param.title); });

// A broken installed file never replaces a backup; when the backup holds the same bytes, it is not written.
TEST(Backup, ABrokenFileIdenticalToItsBackupWritesNothing)
{
    // Unbalanced tags, so the installed file fails the check.
    const QByteArray broken = "<plist><dict><array></dict>";
    W h(W::Options{true, false, true, false}, {{QStringLiteral("Macros_LaTeX.plist"), broken}});
    TestSandbox::writeFile(backupPath(h), broken);
    const struct stat old = statOf(backupPath(h));
    h.window->onFirstActivation();
    EXPECT_EQ(TestSandbox::readFile(backupPath(h)), broken);
    // The broken file is never written to the backup, and an equal backup is not touched either.
    EXPECT_EQ(statOf(backupPath(h)).st_ino, old.st_ino);
}

// The backup is the very bytes that passed the check, even when the file has changed since they were read.
TEST(Backup, HoldsTheCheckedBytesNotAFreshRead)
{
    // Calls InstalledBackup::refresh directly, without a window.
    TestSandbox sandbox;
    const QString path = sandbox.macrosFolder() + QStringLiteral("/Macros_A.plist");
    const QByteArray read = W::plist({W::macro(QStringLiteral("Read"))});
    TestSandbox::writeFile(path, W::plist({W::macro(QStringLiteral("Changed since"))}));
    const std::string bytes = read.toStdString();
    // The file on disk now holds other bytes than those passed in, so a fresh read would give the
    // "Changed since" macro. The backup is named after the given stem plus _orig.plist.
    InstalledBackup::refresh(FileRef(path), QStringLiteral("Macros_A"), &bytes, {}, sandbox.dialogs);
    EXPECT_EQ(TestSandbox::readFile(sandbox.macrosFolder() + QStringLiteral("/Macros_A_orig.plist")), read);
    EXPECT_TRUE(sandbox.dialogs.messages.isEmpty());
}

// An installed file the system cannot read is no file to back up; the reason is told, and any backup kept.
TEST(Backup, AnUnreadableInstalledFileIsToldWithItsReason)
{
    for (const bool hadBackup : {false, true}) {
        SCOPED_TRACE(hadBackup);
        TestSandbox sandbox;
        const QString path = sandbox.macrosFolder() + QStringLiteral("/Macros_A.plist");
        const QString backup = sandbox.macrosFolder() + QStringLiteral("/Macros_A_orig.plist");
        if (hadBackup)
            TestSandbox::writeFile(backup, stale.toUtf8());
        // No bytes and a reason string stand for a file that could not be read; the reason goes
        // into the parentheses of the message.
        InstalledBackup::refresh(FileRef(path), QStringLiteral("Macros_A"), nullptr,
                                 QStringLiteral("Permission denied"), sandbox.dialogs);
        EXPECT_EQ(sandbox.dialogs.messages,
                  QStringList{QStringLiteral("Macros_A.plist cannot be read (Permission denied). ") +
                              (hadBackup ? QStringLiteral("The backup Macros_A_orig.plist was kept.")
                                         : QStringLiteral("No backup was made."))});
        EXPECT_EQ(QFile::exists(backup), hadBackup);
        if (hadBackup)
            EXPECT_EQ(TestSandbox::readFile(backup), stale.toUtf8());
    }
}

TEST(Backup, AnUndeletableBackupIsReportedAndStartUpGoesOn)
{
    W h(W::Options{true, false, true, false});
    TestSandbox::writeFile(backupPath(h), stale.toUtf8());
    // Locking the folder stops the stale backup from being deleted; the expected message carries
    // the error code that the lock reports for a denied change.
    LockedFile lock(h.macrosFolder());
    if (!lock.locked())
        GTEST_SKIP() << lock.reason().toStdString();
    MainWindow& w = *h.window;
    w.onFirstActivation();
    EXPECT_EQ(
        h.sandbox.dialogs.messages,
        QStringList{QStringLiteral("Unable to delete old backup file Macros_latex_orig.plist\nError code: ") +
                    QString::number(lock.deniedCode())});
    EXPECT_EQ(TestSandbox::readFile(backupPath(h)), stale.toUtf8());
    // Start-up goes on after the report: the window is activated, the field guard is off and both
    // trees are filled.
    EXPECT_TRUE(w.isActivated());
    EXPECT_FALSE(w.fieldGuard().isActive());
    EXPECT_GT(w.leftPane().tree()->rowCount(), 0);
    EXPECT_EQ(w.rightPane().tree()->rowCount(), 2);
}

// Each way of spoiling the installed file is applied and reverted twice in the same window, so a
// second revert must work from the backup left by the first.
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
        MainWindow& w = *h.window;
        const QByteArray start = TestSandbox::readFile(installedPath(h));
        const int rows = w.leftPane().tree()->rowCount();
        // Fills the right pane's fields so the test can check that Revert leaves them alone.
        w.rightPane().tree()->showDetails(0);
        const QString rightName = w.rightPane().nameField()->text();
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            c.change(installedPath(h));
            w.leftPane().tree()->load();
            // Makes sure the change showed in the left tree; otherwise the restored row count
            // would prove nothing.
            ASSERT_NE(w.leftPane().tree()->rowCount(), rows);
            w.onRevertClicked();
            // Each round adds one message, so after round 2 there are two "Reversion successful".
            EXPECT_EQ(h.sandbox.dialogs.messages.size(), round);
            EXPECT_EQ(h.sandbox.dialogs.messages.last(), QStringLiteral("Reversion successful"));
            EXPECT_EQ(TestSandbox::readFile(installedPath(h)), start);
            EXPECT_EQ(w.leftPane().tree()->rowCount(), rows);
            // The backup still holds the start bytes, so the next round can restore them again.
            EXPECT_EQ(TestSandbox::readFile(backupPath(h)), start);
            EXPECT_EQ(w.rightPane().nameField()->text(), rightName);
        }
    }
}

// In both setups the left file has no backup to copy back, and Revert then shows no message and
// writes nothing.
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
             // Shows Macros_Context on the left instead of the LaTeX file.
             WindowHarness::pick(h.window->installedChooser(),
                                 h.window->installedChooser()->findText(QStringLiteral("Macros_Context")));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        W h;
        c.setup(h);
        // Whichever file the left tree shows is the one changed and then expected to stay changed.
        const QString shown = h.window->leftPane().tree()->file().path();
        const QByteArray changed = W::plist({W::macro(QStringLiteral("changed"))});
        TestSandbox::writeFile(shown, changed);
        h.window->onRevertClicked();
        EXPECT_TRUE(h.sandbox.dialogs.messages.isEmpty());
        EXPECT_EQ(TestSandbox::readFile(shown), changed);
    }
}

TEST(Revert, AnInstalledFileThatCannotBeReplacedIsReportedAndKept)
{
    W h;
    MainWindow& w = *h.window;
    const QByteArray changed = W::plist({W::macro(QStringLiteral("changed"))});
    TestSandbox::writeFile(installedPath(h), changed);
    w.leftPane().tree()->load();
    // Locking the folder stops the installed file from being deleted, so Revert cannot put the
    // backup in its place.
    LockedFile lock(h.macrosFolder());
    if (!lock.locked())
        GTEST_SKIP() << lock.reason().toStdString();
    w.onRevertClicked();
    EXPECT_EQ(h.sandbox.dialogs.messages,
              QStringList{QStringLiteral("Unable to delete existing Macros_latex.plist")});
    EXPECT_EQ(TestSandbox::readFile(installedPath(h)), changed);
    // The tree still shows the one "changed" macro.
    EXPECT_EQ(w.leftPane().tree()->rowCount(), 1);
}

// A backup that cannot become the installed file: one that is not a valid macro plist is refused by the
// check that guards every write, one that cannot be read fails the copy. Either way the installed file
// and the left browser stay as they are.
TEST(Revert, ABackupThatCannotReplaceTheInstalledFileIsReportedAndChangesNothing)
{
    // Puts a bare & into the string, which the macro plist check refuses.
    const QByteArray brokenBackup =
        W::plist({W::macro(QStringLiteral("x"))}).replace("<string>x</string>", "<string>x & y</string>");
    const struct {
        const char* title;
        std::function<void(const QString& backup)> spoil;
        QString message;
    } cases[] = {
        {"NotAMacroPlist", [&](const QString& b) { TestSandbox::writeFile(b, brokenBackup); },
         QStringLiteral(
             "Macros_latex_orig.plist is not a valid macro plist (a bare & (write &amp;) at byte ") +
             QString::number(brokenBackup.indexOf('&')) +
             QStringLiteral(").\nMacros_latex.plist was left as it is.")},
        {"Unreadable",
         [](const QString& b) {
             QFile::remove(b);
             QDir().mkdir(b); // a folder where the backup should be cannot be read as a file
         },
         QStringLiteral("Unable to copy Macros_latex_orig.plist to Macros_latex.plist\nMust quit")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        W h;
        MainWindow& w = *h.window;
        const QByteArray changed = W::plist({W::macro(QStringLiteral("changed"))});
        TestSandbox::writeFile(installedPath(h), changed);
        w.leftPane().tree()->load();
        c.spoil(backupPath(h));
        w.onRevertClicked();
        // Exactly one message per case, and the installed file and tree keep the one "changed"
        // macro.
        EXPECT_EQ(h.sandbox.dialogs.messages, QStringList{c.message});
        EXPECT_EQ(TestSandbox::readFile(installedPath(h)), changed);
        EXPECT_EQ(w.leftPane().tree()->rowCount(), 1);
    }
}
