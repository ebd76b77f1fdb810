/*
 * Presses keys on the trees and checks the file, the undo step's name and the selection
 * afterwards. TreeKeys presses one key sequence per case, checks the other side's file is
 * unchanged, then presses Undo and expects the exact starting bytes back, with nothing left to
 * undo. RefusedMoves checks that Move Up and Move Down are disabled at the ends of a level or for
 * unsuitable selections, and that pressing them runs plister no more times. The last tests check
 * that the Edit commands follow the last focused tree and that text fields keep their own keys.
 */
#include "TreeCommandsFixture.h"

#include "browser/MacroTree.h"
#include "editing/UndoHistory.h"
#include "ui/MainWindow.h"
#include "ui/MenuBar.h"
#include "ui/TreeActions.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

using W = WindowHarness;

// A key pressed on a tree, and what the file holds afterwards. Rows of the start file: A, B, Menu (x, y)
// at row 2, C, D.
struct KeyCase {
    const char* name;
    // 1 is the left file and 2 the right.
    int side;
    // List rows to expand before selecting. Opening 2 (Menu) shifts C to 5 and D to 6.
    QList<int> open;
    QList<int> selected;
    QKeySequence keys;
    QStringList top;
    QStringList inMenu; // the items of the submenu Menu afterwards, wherever it stands
    QString step;       // the undo step's name
    QStringList selectedAfter;
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

const QKeySequence deleteKey(Qt::Key_Delete);
const QKeySequence backspace(Qt::Key_Backspace);
const QKeySequence duplicate(Qt::CTRL | Qt::Key_D);
const QKeySequence moveUp(Qt::CTRL | Qt::ALT | Qt::Key_Up);
const QKeySequence moveDown(Qt::CTRL | Qt::ALT | Qt::Key_Down);

const QStringList menu = {"x", "y"};

class TreeKeys : public TreeCommands, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(TreeKeys, ChangeTheFileAsOneUndoStep)
{
    const KeyCase& c = GetParam();
    // Kept so that Undo can be checked to restore the exact bytes, not just the names.
    const QByteArray before = TestSandbox::readFile(pathOf(c.side));
    pick(c.side, c.open, c.selected);

    press(c.side, c.keys);

    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(W::namesAt(pathOf(c.side)), c.top);
    // Menu's index in the expected top list is passed as the path to it, so the submenu is read
    // wherever the key moved it; after MoveDownTwo that index is 0.
    EXPECT_EQ(W::namesAt(pathOf(c.side), {int(c.top.indexOf(QStringLiteral("Menu")))}), c.inMenu);
    EXPECT_EQ(w->history().undoText(), c.step);
    EXPECT_EQ(selectedTexts(tree(c.side)), c.selectedAfter);
    // The other side's file is never touched.
    EXPECT_EQ(TestSandbox::readFile(pathOf(3 - c.side)), UndoRedo::startText());

    // Undo is pressed as a key too, so it goes through the focused tree like the change did.
    press(c.side, QKeySequence::Undo);
    EXPECT_EQ(TestSandbox::readFile(pathOf(c.side)), before);
    // A single Undo empties the history, so the key press made exactly one step.
    EXPECT_FALSE(w->history().canUndo());
}

// Deleting selects the row after the deleted ones, or the one above when the last row went.
// Duplicate places each copy right after its source and leaves one row of each source name
// selected. Moving a submenu moves it with its children, and a row moved up past an open Menu
// lands above the whole submenu.
INSTANTIATE_TEST_SUITE_P(
    Keys, TreeKeys,
    ::testing::Values(
        KeyCase{"DeleteKey",
                1,
                {},
                {1},
                deleteKey,
                {"A", "Menu", "C", "D"},
                menu,
                "Delete \u201CB\u201D",
                {"Menu"}},
        KeyCase{
            "BackspaceTwoRows", 2, {}, {1, 3}, backspace, {"A", "Menu", "D"}, menu, "Delete 2 items", {"D"}},
        KeyCase{"DeleteInsideSubmenu",
                1,
                {2},
                {3},
                deleteKey,
                {"A", "B", "Menu", "C", "D"},
                {"y"},
                "Delete \u201Cx\u201D",
                {"y"}},
        KeyCase{"DeleteLastRowSelectsTheOneAbove",
                2,
                {},
                {4},
                deleteKey,
                {"A", "B", "Menu", "C"},
                menu,
                "Delete \u201CD\u201D",
                {"C"}},
        KeyCase{"Duplicate",
                1,
                {},
                {1},
                duplicate,
                {"A", "B", "B", "Menu", "C", "D"},
                menu,
                "Duplicate \u201CB\u201D",
                {"B"}},
        KeyCase{"DuplicateEachAfterItself",
                2,
                {},
                {0, 3},
                duplicate,
                {"A", "A", "B", "Menu", "C", "C", "D"},
                menu,
                "Duplicate 2 items",
                {"A", "C"}},
        KeyCase{"DuplicateInsideSubmenu",
                1,
                {2},
                {3},
                duplicate,
                {"A", "B", "Menu", "C", "D"},
                {"x", "x", "y"},
                "Duplicate \u201Cx\u201D",
                {"x"}},
        KeyCase{"DuplicateSubmenu",
                2,
                {},
                {2},
                duplicate,
                {"A", "B", "Menu", "Menu", "C", "D"},
                menu,
                "Duplicate \u201CMenu\u201D",
                {"Menu"}},
        KeyCase{
            "MoveUp", 1, {}, {3}, moveUp, {"A", "B", "C", "Menu", "D"}, menu, "Move \u201CC\u201D", {"C"}},
        KeyCase{"MoveDownTwo",
                2,
                {},
                {0, 1},
                moveDown,
                {"Menu", "A", "B", "C", "D"},
                menu,
                "Move 2 items",
                {"A", "B"}},
        KeyCase{"MoveUpPastAnOpenSubmenu",
                1,
                {2},
                {5},
                moveUp,
                {"A", "B", "C", "Menu", "D"},
                menu,
                "Move \u201CC\u201D",
                {"C"}},
        KeyCase{"MoveOpenSubmenuDown",
                2,
                {2},
                {2},
                moveDown,
                {"A", "B", "C", "Menu", "D"},
                menu,
                "Move \u201CMenu\u201D",
                {"Menu"}},
        KeyCase{"MoveDownInsideSubmenu",
                1,
                {2},
                {3},
                moveDown,
                {"A", "B", "Menu", "C", "D"},
                {"y", "x"},
                "Move \u201Cx\u201D",
                {"x"}},
        KeyCase{"MoveUpInsideSubmenu",
                2,
                {2},
                {4},
                moveUp,
                {"A", "B", "Menu", "C", "D"},
                {"y", "x"},
                "Move \u201Cy\u201D",
                {"y"}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// A move that cannot be made: the commands are disabled, and their keys change nothing.
struct RefusedCase {
    const char* name;
    QList<int> open;
    QList<int> selected;
    // When true, Move Up is expected enabled and its key is not pressed, since it would really
    // move the row.
    bool up; // Move Up still possible
    bool down;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedMoves : public TreeCommands, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(RefusedMoves, AreDisabledAndTheirKeysChangeNothing)
{
    const RefusedCase& c = GetParam();
    pick(1, c.open, c.selected);
    focus(tree(1));
    // The enabled states are refreshed for the new selection and focus before they are read.
    actions().updateEnabled();
    EXPECT_EQ(actions().moveUpAction()->isEnabled(), c.up);
    EXPECT_EQ(actions().moveDownAction()->isEnabled(), c.down);
    // The count is taken before the keys, so any plister run caused by a refused move shows up as
    // a difference.
    const int runs = plisterRuns();
    for (const QKeySequence& keys : {moveUp, moveDown}) {
        // Only keys whose commands are expected disabled are pressed.
        if ((keys == moveUp && c.up) || (keys == moveDown && c.down))
            continue;
        press(1, keys);
    }
    EXPECT_EQ(plisterRuns(), runs);
    EXPECT_EQ(TestSandbox::readFile(leftPath), UndoRedo::startText());
    EXPECT_FALSE(w->history().canUndo());
    EXPECT_TRUE(takeMessages().isEmpty());
}

// WholeLevel selects both of Menu's items, NotNeighbours has Menu between B and C, and TwoLevels
// mixes B at top level with x inside Menu. None of these can move either way.
INSTANTIATE_TEST_SUITE_P(Ends, RefusedMoves,
                         ::testing::Values(RefusedCase{"FirstRow", {}, {0}, false, true},
                                           RefusedCase{"LastRow", {}, {4}, true, false},
                                           RefusedCase{"FirstInSubmenu", {2}, {3}, false, true},
                                           RefusedCase{"LastInSubmenu", {2}, {4}, true, false},
                                           RefusedCase{"WholeLevel", {2}, {3, 4}, false, false},
                                           RefusedCase{"NotNeighbours", {}, {1, 3}, false, false},
                                           RefusedCase{"TwoLevels", {2}, {1, 3}, false, false},
                                           RefusedCase{"NothingSelected", {}, {}, false, false}),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) {
                             return std::string(info.param.name);
                         });

// The Edit menu's tree commands (their names and keys are held in the menu table of MenuTest) work on the
// tree with the focus; with a text field focused, Cut, Copy, Paste and Delete are the field's again.
TEST_F(TreeCommands, EditMenuTreeCommandsFollowTheFocus)
{
    MenuBar* menus = w->menus();
    pick(2, {}, {1});
    focus(tree(2));
    // With the right tree focused and B selected, Copy, Clear and Duplicate are enabled.
    EXPECT_TRUE(menus->EditCopy->isEnabled());
    EXPECT_TRUE(menus->EditClear->isEnabled());
    EXPECT_TRUE(actions().duplicateAction()->isEnabled());
    // The left name field shows nothing: nothing there to copy or delete.
    focus(pane(1).nameField());
    EXPECT_FALSE(menus->EditCopy->isEnabled());
    EXPECT_FALSE(menus->EditClear->isEnabled());
    // The target stays the right pane while the left name field has the focus.
    EXPECT_EQ(&actions().target(), &pane(2));
}

// Backspace in the name field deletes a character, never the selected rows.
TEST_F(TreeCommands, DeleteKeysInATextFieldStayTheFields)
{
    // Makes the right pane's fields show B.
    tree(2)->setSelectionIndex(1);
    focus(pane(2).nameField());
    ASSERT_EQ(pane(2).nameField()->text(), QStringLiteral("B"));
    // Moves the cursor to the end without selecting, so Backspace removes the last character and B
    // becomes empty.
    pane(2).nameField()->end(false);
    QTest::keyClick(pane(2).nameField(), Qt::Key_Backspace);
    EXPECT_EQ(pane(2).nameField()->text(), QString());
    // Delete at the end of the empty field removes nothing. The checks below show that neither key
    // deleted row B.
    QTest::keyClick(pane(2).nameField(), Qt::Key_Delete);
    EXPECT_EQ(TestSandbox::readFile(rightPath), UndoRedo::startText());
    EXPECT_FALSE(w->history().canUndo());
}

// The Edit menu's commands act on the tree that last had the focus, also while a button has it.
TEST_F(TreeCommands, EditCommandsActOnTheLastFocusedTree)
{
    pick(2, {}, {3});
    focus(tree(2));
    // Focus moves on to a button, and the target stays the right pane, the tree focused last.
    focus(w->revertButton());
    ASSERT_EQ(&actions().target(), &pane(2));
    // Duplicates C in the right file only.
    actions().duplicateAction()->trigger();
    EXPECT_EQ(W::namesAt(rightPath), (QStringList{"A", "B", "Menu", "C", "C", "D"}));
    EXPECT_EQ(TestSandbox::readFile(leftPath), UndoRedo::startText());
}

} // namespace
