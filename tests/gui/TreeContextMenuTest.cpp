/*
 * Tests the context menu that TreeActions builds for a point in a pane's tree. It checks which
 * commands the menu lists, how opening it changes the selection, and that its commands change the
 * file, the undo history and the clipboard. pointOfRow and emptySpace turn list rows into points
 * in the tree. choose fires a command by its object name after asserting that it exists and is
 * enabled. The NewCommands cases swap the Create dialog for a runner hook that reads the preset
 * kind and name, then clicks OK.
 */
#include "TreeCommandsFixture.h"

#include "browser/DragMimeData.h"
#include "browser/MacroTree.h"
#include "editing/UndoHistory.h"
#include "ui/CreateItemDialog.h"
#include "ui/MainWindow.h"
#include "ui/TreeActions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace
{

using W = WindowHarness;

QPoint pointOfRow(MacroTree* tree, int row)
{
    // The list row is mapped to its widget item first, and the centre of that item's rectangle is
    // returned.
    return tree->visualItemRect(tree->widgetRow(row)).center();
}

QPoint emptySpace(MacroTree* tree)
{
    // The point is the last row's horizontal centre, 20 pixels below that row's bottom edge, so it
    // falls on no row. It needs at least one row, because rowCount() - 1 is the row it measures.
    const QRect last = tree->visualItemRect(tree->widgetRow(tree->rowCount() - 1));
    return QPoint(last.center().x(), last.bottom() + 20);
}

void choose(QMenu* menu, const char* name)
{
    auto* action = menu->findChild<QAction*>(QString::fromLatin1(name));
    // A fatal assertion in a void helper returns only from choose. The calling test keeps running,
    // but the failure is recorded.
    ASSERT_NE(action, nullptr) << name;
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
}

// The three New commands end both the row menu and the empty-space menu, in this order.
const QStringList newCommands = {"New Macro", "New Submenu", "New Separator"};

// On a row the menu offers the row commands; the row under the pointer becomes the selection.
TEST_F(TreeCommands, ContextMenuOnARowOffersTheRowCommands)
{
    // Row 0 (A) is selected first, so the test can see the right-click on row 3 (C) replace it.
    pick(1, {}, {0});
    std::unique_ptr<QMenu> menu(actions().contextMenuAt(pane(1), pointOfRow(tree(1), 3)));
    EXPECT_EQ(captions(menu.get()),
              (QStringList{"Copy", "Paste", "Duplicate", "Delete", "Rename\u2026"} + newCommands));
    EXPECT_EQ(selectedTexts(tree(1)), QStringList{"C"});
    // Paste is disabled because SetUp emptied the clipboard.
    EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("treeMenuPaste"))->isEnabled());
    EXPECT_FALSE(menu->accessibleName().isEmpty());
    // Every command must carry an object name, since those names, not captions, are how choose and
    // the tests find commands.
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->objectName().isEmpty()) << action->text().toStdString();
        }
    }
}

// A right-click on one of several selected rows keeps them all.
TEST_F(TreeCommands, ContextMenuOnASelectedRowKeepsTheSelection)
{
    // Rows 1 and 3 are B and C, and the click on row 3 lands inside this selection.
    pick(2, {}, {1, 3});
    std::unique_ptr<QMenu> menu(actions().contextMenuAt(pane(2), pointOfRow(tree(2), 3)));
    EXPECT_EQ(selectedTexts(tree(2)), (QStringList{"B", "C"}));
    // Renaming takes one row.
    EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("treeMenuRename"))->isEnabled());
}

// On empty space: Paste and New, and nothing stays selected, so that New adds at the end.
TEST_F(TreeCommands, ContextMenuOnEmptySpaceOffersPasteAndNew)
{
    pick(1, {}, {1});
    std::unique_ptr<QMenu> menu(actions().contextMenuAt(pane(1), emptySpace(tree(1))));
    // Only Paste and the New commands are listed: with no row under the pointer, there is nothing
    // to copy, duplicate, delete or rename.
    EXPECT_EQ(captions(menu.get()), QStringList{"Paste"} + newCommands);
    EXPECT_TRUE(selectedTexts(tree(1)).isEmpty());
}

// Compare is offered when the two shown items have the same name.
TEST_F(TreeCommands, ContextMenuOffersCompareForMatchingNames)
{
    // The right tree shows row 1 (B). The left menu on row 0 (A) must lack Compare because the
    // names differ.
    tree(2)->setSelectionIndex(1);
    std::unique_ptr<QMenu> other(actions().contextMenuAt(pane(1), pointOfRow(tree(1), 0)));
    EXPECT_FALSE(captions(other.get()).contains(QStringLiteral("Compare")));
    std::unique_ptr<QMenu> menu(actions().contextMenuAt(pane(1), pointOfRow(tree(1), 1)));
    // Opening the menu on row 1 made the left pane show B as well, which is the condition for
    // Compare.
    ASSERT_EQ(pane(1).nameField()->text(), pane(2).nameField()->text());
    EXPECT_EQ(captions(menu.get()).constLast(), QStringLiteral("Compare"));
    const auto* compare = menu->findChild<QAction*>(QStringLiteral("treeMenuCompare"));
    ASSERT_NE(compare, nullptr);
    // The menu command follows the main window's Compare button rather than being enabled on its
    // own terms.
    EXPECT_EQ(compare->isEnabled(), w->compareButton()->isEnabled());
}

// The commands of the menu do what their Edit menu namesakes do.
TEST_F(TreeCommands, ContextMenuCommandsChangeTheFile)
{
    // Row 4 of the right tree is D. Its duplicate goes right after it, which here is the end.
    std::unique_ptr<QMenu> menu(actions().contextMenuAt(pane(2), pointOfRow(tree(2), 4)));
    choose(menu.get(), "treeMenuDuplicate");
    EXPECT_EQ(W::namesAt(rightPath), (QStringList{"A", "B", "Menu", "C", "D", "D"}));
    EXPECT_EQ(w->history().undoText(), QStringLiteral("Duplicate \u201CD\u201D"));

    menu.reset(actions().contextMenuAt(pane(2), pointOfRow(tree(2), 0)));
    choose(menu.get(), "treeMenuDelete");
    // With A gone, row 0 is now B, and that B is what the Copy below takes.
    EXPECT_EQ(W::namesAt(rightPath), (QStringList{"B", "Menu", "C", "D", "D"}));
    EXPECT_EQ(w->history().undoText(), QStringLiteral("Delete \u201CA\u201D"));

    menu.reset(actions().contextMenuAt(pane(2), pointOfRow(tree(2), 0)));
    choose(menu.get(), "treeMenuCopy");
    // One copied row gives exactly one fragment in the clipboard's mime data.
    EXPECT_EQ(DragMimeData::fragmentsOf(QApplication::clipboard()->mimeData()).size(), 1);
    menu.reset(actions().contextMenuAt(pane(1), emptySpace(tree(1))));
    // Pasting on the left tree's empty space appends the copied B to the left file's end and
    // selects it.
    choose(menu.get(), "treeMenuPaste");
    EXPECT_EQ(W::namesAt(leftPath), (QStringList{"A", "B", "Menu", "C", "D", "B"}));
    EXPECT_EQ(selectedTexts(tree(1)), QStringList{"B"});
    EXPECT_TRUE(takeMessages().isEmpty());
}

// Rename… gives the name field the keys with its text selected, ready to be typed over, on either side.
TEST_F(TreeCommands, RenameFocusesTheNameFieldWithItsTextSelected)
{
    // The window must be active, or hasFocus cannot report true for the name field.
    QApplication::setActiveWindow(w);
    std::unique_ptr<QMenu> menu(actions().contextMenuAt(pane(2), pointOfRow(tree(2), 1)));
    choose(menu.get(), "treeMenuRename");
    // Events are processed so the focus change and the text selection take effect before they are
    // checked.
    QApplication::processEvents();
    EXPECT_TRUE(pane(2).nameField()->hasFocus());
    EXPECT_EQ(pane(2).nameField()->selectedText(), QStringLiteral("B"));

    menu.reset(actions().contextMenuAt(pane(1), pointOfRow(tree(1), 1)));
    choose(menu.get(), "treeMenuRename");
    QApplication::processEvents();
    // On the left side the field must also be writable, and all of its text selected, whatever the
    // name is.
    EXPECT_FALSE(pane(1).nameField()->isReadOnly());
    EXPECT_TRUE(pane(1).nameField()->hasFocus());
    EXPECT_EQ(pane(1).nameField()->selectedText(), pane(1).nameField()->text());
}

// New Macro / Submenu / Separator open the Create dialog preset to that kind; the new row is selected.
struct NewCase {
    const char* command;
    // Member pointer to the dialog's radio button for the command's kind.
    QRadioButton* CreateItemDialog::*radio;
    QString name; // what the name field offers
    // True opens the menu on row 1 (B); false opens it on empty space.
    bool onRow;
    QStringList top;
    QStringList selected;
};

// Prints just the command name, so gtest reports the case by name.
void PrintTo(const NewCase& c, std::ostream* os)
{
    *os << c.command;
}

class NewCommands : public TreeCommands, public ::testing::WithParamInterface<NewCase>
{
};

TEST_P(NewCommands, OpenTheCreateDialogPresetToTheirKind)
{
    const NewCase& c = GetParam();
    QString offered;
    bool checked = false;
    // The runner replaces showing the dialog: it records what was preset and then accepts with OK.
    w->setCreateDialogRunner([&](CreateItemDialog& dialog) {
        // Applies the member pointer to this dialog; for New Macro this reads itemRadio.
        checked = (dialog.*(c.radio))->isChecked();
        offered = dialog.nameField->text();
        dialog.okButton->click();
    });
    std::unique_ptr<QMenu> menu(
        actions().contextMenuAt(pane(1), c.onRow ? pointOfRow(tree(1), 1) : emptySpace(tree(1))));
    choose(menu.get(), c.command);
    EXPECT_TRUE(checked);
    EXPECT_EQ(offered, c.name);
    EXPECT_EQ(W::namesAt(leftPath), c.top);
    EXPECT_EQ(selectedTexts(tree(1)), c.selected);
}

// Macro and Separator open on row 1, so they land at index 2 after B. Submenu opens on empty space
// and lands last. The separator's row text is not its name in the file.
INSTANTIATE_TEST_SUITE_P(Kinds, NewCommands,
                         ::testing::Values(NewCase{"treeMenuNewMacro",
                                                   &CreateItemDialog::itemRadio,
                                                   "New item",
                                                   true,
                                                   {"A", "B", "New item", "Menu", "C", "D"},
                                                   {"New item"}},
                                           NewCase{"treeMenuNewSubmenu",
                                                   &CreateItemDialog::submenuRadio,
                                                   "submenu",
                                                   false,
                                                   {"A", "B", "Menu", "C", "D", "submenu"},
                                                   {"submenu"}},
                                           NewCase{"treeMenuNewSeparator",
                                                   &CreateItemDialog::separatorRadio,
                                                   "New item",
                                                   true,
                                                   {"A", "B", "Separator", "Menu", "C", "D"},
                                                   {"============="}}),
                         [](const ::testing::TestParamInfo<NewCase>& info) {
                             // Each test is named after its command's object name.
                             return std::string(info.param.command);
                         });

} // namespace
