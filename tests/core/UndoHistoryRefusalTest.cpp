// What undo and redo refuse, leaving the file and the history as they are: a file another program changed
// since, a side that is not a valid macro plist, a file the user may not write.
#include "UndoHistoryTest.h"

#include "gui/LockedFile.h"
#include "support/QtPrinters.h"

#include <QStringList>

namespace
{

using Result = UndoHistory::Result;
using Bytes = FileBytes::Bytes;

// What another program may do to the file between a step and its undo.
struct OutsideCase {
    const char* name;
    Bytes outside;
};

void PrintTo(const OutsideCase& c, std::ostream* os)
{
    *os << c.name;
}

class UndoHistoryOutsideChange : public UndoHistoryTest, public ::testing::WithParamInterface<OutsideCase>
{
};

TEST_P(UndoHistoryOutsideChange, UndoIsRefusedNamingTheFileAndChangesNothing)
{
    FileBytes::put(path, original);
    UndoHistory history;
    watch(history);
    change(history, path, original + "<!-- added -->\n", QStringLiteral("Copy 2 items to Macros_Latex"));
    FileBytes::put(path, GetParam().outside);

    const Result undone = history.undo();
    EXPECT_FALSE(undone);
    EXPECT_TRUE(undone.message.contains(path)) << undone.message.toStdString();
    EXPECT_TRUE(undone.message.contains(QStringLiteral("Nothing was changed")))
        << undone.message.toStdString();
    EXPECT_EQ(FileBytes::at(path), GetParam().outside);
    EXPECT_EQ(history.index(), 1);
    EXPECT_TRUE(history.canUndo());
    EXPECT_EQ(history.undoText(), QStringLiteral("Copy 2 items to Macros_Latex"));
    EXPECT_TRUE(changed.isEmpty());
}

TEST_P(UndoHistoryOutsideChange, RedoIsRefusedNamingTheFileAndChangesNothing)
{
    FileBytes::put(path, original);
    UndoHistory history;
    change(history, path, original + "<!-- added -->\n", QStringLiteral("Revert"));
    ASSERT_TRUE(history.undo());
    FileBytes::put(path, GetParam().outside);

    const Result redone = history.redo();
    EXPECT_FALSE(redone);
    EXPECT_TRUE(redone.message.contains(path)) << redone.message.toStdString();
    EXPECT_EQ(FileBytes::at(path), GetParam().outside);
    EXPECT_EQ(history.index(), 0);
    EXPECT_TRUE(history.canRedo());
}

INSTANTIATE_TEST_SUITE_P(
    UndoHistory, UndoHistoryOutsideChange,
    ::testing::Values(OutsideCase{"Edited", UndoHistoryTest::original + "<!-- typed elsewhere -->\n"},
                      OutsideCase{"SameSizeEdit",
                                  QByteArray(UndoHistoryTest::original).replace("Sections", "Sectionz")},
                      OutsideCase{"Deleted", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A step one side of which is not a valid macro plist: a file emptied or broken by another program that
// Branwick's step then recorded, or one that was broken before Branwick's step mended it. Going to that
// side would make the file unreadable, so it is refused, naming the file and the fault, and the file and
// the history stay as they are.
struct BrokenSideCase {
    const char* name;
    Bytes before;
    Bytes after;
    bool brokenBefore; // undo is refused; otherwise redo is
    const char* fault;
};

void PrintTo(const BrokenSideCase& c, std::ostream* os)
{
    *os << c.name;
}

class UndoHistoryBrokenSide : public UndoHistoryTest, public ::testing::WithParamInterface<BrokenSideCase>
{
};

TEST_P(UndoHistoryBrokenSide, GoingToTheBrokenSideIsRefusedAndChangesNothing)
{
    const BrokenSideCase& c = GetParam();
    FileBytes::put(path, c.before);
    UndoHistory history;
    watch(history);
    change(history, path, c.after, QStringLiteral("Revert"));
    if (!c.brokenBefore) {
        const Result undone = history.undo();
        ASSERT_TRUE(undone) << undone.message.toStdString();
        EXPECT_EQ(FileBytes::at(path), c.before);
        changed.clear();
    }
    const Bytes current = FileBytes::at(path);

    const Result refused = c.brokenBefore ? history.undo() : history.redo();
    EXPECT_FALSE(refused);
    for (const QString& part : {path, QStringLiteral("not a valid macro plist"), QString::fromUtf8(c.fault),
                                QStringLiteral("is as it was")})
        EXPECT_TRUE(refused.message.contains(part)) << refused.message.toStdString();
    EXPECT_EQ(FileBytes::at(path), current);
    EXPECT_EQ(history.index(), c.brokenBefore ? 1 : 0);
    EXPECT_TRUE(changed.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(UndoHistory, UndoHistoryBrokenSide,
                         ::testing::Values(BrokenSideCase{"EmptiedAfter", UndoHistoryTest::original,
                                                          QByteArray(), false, "no element at byte 0"},
                                           BrokenSideCase{"BareAmpersandAfter", UndoHistoryTest::original,
                                                          UndoHistoryTest::holding("a & b"), false,
                                                          "a bare &"},
                                           BrokenSideCase{"BrokenBefore", UndoHistoryTest::holding("a & b"),
                                                          UndoHistoryTest::original, true, "a bare &"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndoHistoryTest, AFileTheUserMayNotWriteIsLeftAsItIsAndTheStepStays)
{
    FileBytes::put(path, original);
    UndoHistory history;
    watch(history);
    change(history, path, original + "<!-- added -->\n", QStringLiteral("Move 3 items"));
    LockedFile lock(path);
    if (!lock.locked())
        GTEST_SKIP() << lock.reason().toStdString();

    const Result undone = history.undo();
    EXPECT_FALSE(undone);
    EXPECT_TRUE(undone.message.contains(path)) << undone.message.toStdString();
    EXPECT_TRUE(undone.message.contains(QStringLiteral("is as it was"))) << undone.message.toStdString();
    EXPECT_EQ(FileBytes::at(path), original + "<!-- added -->\n");
    EXPECT_EQ(history.index(), 1);
    EXPECT_TRUE(history.canUndo());
    EXPECT_TRUE(changed.isEmpty());
}

} // namespace
