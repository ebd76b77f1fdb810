/*
 * Tests a keeper that copies a macro file's contents into that file's history when it is shown,
 * changed outside or written through the undo history. The fixture connects
 * UndoHistory::changeWritten to VersionKeeper::fileWritten, so each recorded, undone or redone
 * change reaches the keeper with its bytes before and after. Copies are queued and written only
 * when the event loop runs, when keepQueued is called, or when the keeper is destroyed. The tests
 * compare the kept contents, newest first, and check which files qualify and how a failure to
 * write is reported.
 */
#include "editing/VersionKeeper.h"
#include "editing/FileChange.h"
#include "editing/UndoHistory.h"
#include "gui/LockedFile.h"
#include "support/QtPrinters.h"
#include "support/TestSandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// Builds a plist with a ROOT submenu holding one macro named Item whose content is the given text,
// so test files differ only by that text.
QByteArray macroFile(const QString& content)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                          "<key>name</key><string>ROOT</string><key>submenu</key><array><dict>"
                          "<key>content</key><string>%1</string><key>name</key><string>Item</string>"
                          "</dict></array></dict></plist>\n")
        .arg(content)
        .toUtf8();
}

// An installed macro file, its history and an undo history whose writes the keeper hears of; the clock
// moves on a second at each reading, so that versions are named in the order they are kept.
class VersionKeeperTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, so dir, the paths, start and ticks exist before
    // keeper. Its clock returns start plus ticks seconds and then adds one to ticks.
    VersionKeeperTest()
        : macros(dir.path() + QStringLiteral("/Macros")),
          historyRoot(dir.path() + QStringLiteral("/History")),
          path(macros + QStringLiteral("/Macros_Latex.plist")),
          keeper(macros, historyRoot, [this] { return start.addSecs(ticks++); })
    {
        // The Macros folder must exist before path can be written into it.
        QDir().mkpath(macros);
        QObject::connect(&undo, &UndoHistory::changeWritten, &keeper, &VersionKeeper::fileWritten);
    }

    // The contents of the kept versions, newest first.
    QList<QByteArray> kept() const
    {
        QList<QByteArray> contents;
        for (const MacroHistory::Version& version : keeper.historyOf(path).list().versions)
            contents << TestSandbox::readFile(version.path);
        return contents;
    }

    // Branwick's own change of the file to bytes, recorded in the undo history.
    void change(const QByteArray& bytes)
    {
        // Writes the after state at mode 0644 between begin and finish. Recording emits
        // changeWritten, which queues the copies in the keeper.
        FileChange step;
        ASSERT_TRUE(step.begin(path));
        FileChange::State after;
        after.exists = true;
        after.bytes = bytes;
        after.mode = 0644;
        ASSERT_TRUE(after.writeTo(path));
        ASSERT_TRUE(step.finish());
        ASSERT_TRUE(undo.record(step, QStringLiteral("Save")));
    }

    QTemporaryDir dir;
    QString macros;
    QString historyRoot;
    QString path;
    QDateTime start = QDateTime::fromString(QStringLiteral("2026-12-12T17:40:00"), Qt::ISODate);
    int ticks = 0;
    UndoHistory undo;
    VersionKeeper keeper;
};

TEST_F(VersionKeeperTest, EachChangeKeepsTheBytesBeforeAndAfterOnceTheEventLoopRuns)
{
    const QByteArray a = macroFile(QStringLiteral("a"));
    const QByteArray b = macroFile(QStringLiteral("b"));
    TestSandbox::writeFile(path, a);
    keeper.fileShown(path);
    change(b);
    // Nothing is written on the way of the edit.
    EXPECT_TRUE(kept().isEmpty());
    QCoreApplication::processEvents();
    // b is newest; a is kept once, though it was both shown and the bytes before the change.
    EXPECT_EQ(kept(), (QList<QByteArray>{b, a}));

    ASSERT_TRUE(undo.undo());
    keeper.keepQueued();
    // Undo writes a back, so a is kept again; b, already the newest version, is not added twice.
    EXPECT_EQ(kept(), (QList<QByteArray>{a, b, a}));
    ASSERT_TRUE(undo.redo());
    keeper.keepQueued();
    // Redo likewise adds only b, on top of the versions already kept.
    EXPECT_EQ(kept(), (QList<QByteArray>{b, a, b, a}));
}

TEST_F(VersionKeeperTest, TheBytesBeforeAChangeAreKeptWhenTheHistoryLacksThem)
{
    // An outside change Branwick never heard of: the bytes it left are kept before Branwick's change.
    const QByteArray outside = macroFile(QStringLiteral("outside"));
    const QByteArray mine = macroFile(QStringLiteral("mine"));
    TestSandbox::writeFile(path, outside);
    change(mine);
    keeper.keepQueued();
    // The outside bytes, never shown to the keeper, are kept before the change's own after bytes.
    EXPECT_EQ(kept(), (QList<QByteArray>{mine, outside}));
}

TEST_F(VersionKeeperTest, AChangeThatLeavesTheFileAsItWasKeepsNothing)
{
    const QByteArray a = macroFile(QStringLiteral("a"));
    TestSandbox::writeFile(path, a);
    keeper.fileShown(path);
    keeper.keepQueued();
    change(a);
    keeper.keepQueued();
    // Only the showing keeps a; the no-op change adds no version.
    EXPECT_EQ(kept(), QList<QByteArray>{a});
}

TEST_F(VersionKeeperTest, AFileIsKeptOnItsFirstShowingInARunOnly)
{
    const QByteArray a = macroFile(QStringLiteral("a"));
    const QByteArray b = macroFile(QStringLiteral("b"));
    TestSandbox::writeFile(path, a);
    keeper.fileShown(path);
    keeper.keepQueued();
    TestSandbox::writeFile(path, b);
    keeper.fileShown(path); // a reload, not a first showing
    keeper.keepQueued();
    // b, seen only on the reload, is not kept.
    EXPECT_EQ(kept(), QList<QByteArray>{a});
}

TEST_F(VersionKeeperTest, AnOutsideChangeKeepsTheBytesItLeft)
{
    const QByteArray a = macroFile(QStringLiteral("a"));
    const QByteArray b = macroFile(QStringLiteral("b"));
    TestSandbox::writeFile(path, a);
    keeper.fileShown(path);
    TestSandbox::writeFile(path, b);
    keeper.fileChangedOutside(path);
    keeper.fileChangedOutside(path); // a second report of the same bytes
    keeper.keepQueued();
    // The outside bytes b are kept once despite the two reports.
    EXPECT_EQ(kept(), (QList<QByteArray>{b, a}));
}

class VersionKeeperFiles : public VersionKeeperTest,
                           public ::testing::WithParamInterface<std::pair<const char*, bool>>
{
};

TEST_P(VersionKeeperFiles, KeepsTheVersionsOfInstalledMacroFilesOnly)
{
    // The path is relative to dir, whose Macros folder is the keeper's; a path through .. that
    // resolves to that folder still qualifies.
    const QString file = dir.path() + QLatin1Char('/') + QString::fromLatin1(GetParam().first);
    EXPECT_EQ(keeper.keepsVersionsOf(file), GetParam().second);
    TestSandbox::writeFile(file, macroFile(QStringLiteral("x")));
    keeper.fileShown(file);
    keeper.fileChangedOutside(file);
    keeper.fileWritten(file, macroFile(QStringLiteral("y")), macroFile(QStringLiteral("z")));
    keeper.keepQueued();
    // Every way of reporting the file is tried, and the history root is created only when the file
    // qualifies.
    EXPECT_EQ(QDir(historyRoot).exists(), GetParam().second);
}

// Only Macros_Latex.plist and Macros_ConTeXt.plist directly in Macros qualify; an _orig suffix,
// another name or extension, another folder or a subfolder do not.
INSTANTIATE_TEST_SUITE_P(Paths, VersionKeeperFiles,
                         ::testing::Values(std::pair{"Macros/Macros_Latex.plist", true},
                                           std::pair{"Macros/Macros_ConTeXt.plist", true},
                                           std::pair{"Macros/../Macros/Macros_Latex.plist", true},
                                           std::pair{"Macros/Macros_Latex_orig.plist", false},
                                           std::pair{"Macros/Other.plist", false},
                                           std::pair{"Macros/Macros_Latex.txt", false},
                                           std::pair{"Elsewhere/Macros_Latex.plist", false},
                                           std::pair{"Macros/Sub/Macros_Latex.plist", false}));

TEST_F(VersionKeeperTest, AFailureIsToldOnceAndTheEditStands)
{
    ASSERT_TRUE(QDir().mkpath(historyRoot));
    const LockedFile locked(historyRoot);
    // When the history root cannot be locked, the test is skipped and the reason is given.
    if (!locked.locked())
        GTEST_SKIP() << locked.reason().toStdString();
    QSignalSpy failed(&keeper, &VersionKeeper::keepFailed);
    TestSandbox::writeFile(path, macroFile(QStringLiteral("a")));
    keeper.fileShown(path);
    change(macroFile(QStringLiteral("b")));
    keeper.keepQueued();
    change(macroFile(QStringLiteral("c")));
    keeper.keepQueued();

    // Both queued keeps fail, yet keepFailed is emitted only once.
    ASSERT_EQ(failed.size(), 1);
    const QString message = failed.at(0).at(0).toString();
    EXPECT_TRUE(
        message.startsWith(QStringLiteral("Could not keep a copy of Macros_Latex.plist in its history: ")))
        << message.toStdString();
    // A failure to keep does not undo the edit: the file holds c and both steps stay recorded.
    EXPECT_EQ(TestSandbox::readFile(path), macroFile(QStringLiteral("c")));
    EXPECT_EQ(undo.count(), 2);
}

TEST_F(VersionKeeperTest, WhatIsQueuedWhenTheKeeperGoesIsKept)
{
    const QByteArray a = macroFile(QStringLiteral("a"));
    TestSandbox::writeFile(path, a);
    {
        // Its clock always returns start, and the inner block destroys it before the check, which
        // is when the copy queued by fileShown is written.
        VersionKeeper leaving(macros, historyRoot, [this] { return start; });
        leaving.fileShown(path);
    }
    EXPECT_EQ(kept(), QList<QByteArray>{a});
}

} // namespace
