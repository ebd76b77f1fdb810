#include "UndoRedoFixture.h"

#include "browser/MacroTree.h"
#include "editing/UndoHistory.h"
#include "ui/MainWindow.h"
#include "ui/MenuBar.h"
#include "ui/SaveCommand.h"
#include "ui/ShortcutField.h"
#include "ui/SidePane.h"
#include "ui/TreeActions.h"
#include "ui/ViewFilters.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

using W = WindowHarness;

class WindowKeys : public UndoRedo
{
protected:
    // Shows row of pane's tree in its fields and types name into the Name field, as the user does.
    void typeName(SidePane& pane, int row, const QString& name)
    {
        // The tree first, as a click on its row: a tree taking the focus later shows its current row.
        focus(pane.tree());
        select(pane.tree(), {row});
        pane.tree()->showDetails(row);
        focus(pane.nameField());
        pane.nameField()->selectAll();
        QTest::keyClicks(pane.nameField(), name);
    }

    // The Save key, pressed where the focus is.
    void pressSave()
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        QTest::keySequence(target, QKeySequence(QKeySequence::Save));
    }

    // The names at the top level of the file at path.
    static QStringList names(const QString& path) { return W::namesAt(path); }
};

} // namespace

// The Save key saves the side the typing is on and leaves the other side's file alone.
TEST_F(WindowKeys, TheSaveKeySavesTheSideWithTheFocus)
{
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        SidePane& pane = left ? w->leftPane() : w->rightPane();
        const QString path = left ? leftPath : rightPath;
        const QString other = left ? rightPath : leftPath;
        const QByteArray otherBefore = TestSandbox::readFile(other);
        typeName(pane, 1, left ? QStringLiteral("Left B") : QStringLiteral("Right B"));
        EXPECT_EQ(&w->saveCommand().focusedSide(), &pane);
        pressSave();
        EXPECT_EQ(names(path).at(1), left ? QStringLiteral("Left B") : QStringLiteral("Right B"));
        EXPECT_EQ(TestSandbox::readFile(other), otherBefore);
        EXPECT_TRUE(pane.saveButton()->isHidden());
        EXPECT_EQ(takeMessages(), QStringList());
    }
}

// The focus gone to a control of the window's own (the source path), the side it came from is saved.
TEST_F(WindowKeys, TheSaveKeySavesTheSideThatLastHadTheFocus)
{
    typeName(w->rightPane(), 0, QStringLiteral("Right A"));
    focus(w->sourcePathField());
    pressSave();
    EXPECT_EQ(names(rightPath).at(0), QStringLiteral("Right A"));
}

// Without typing the Save key writes nothing, and makes no step to undo.
TEST_F(WindowKeys, TheSaveKeyWithoutTypingChangesNothing)
{
    const QByteArray before = TestSandbox::readFile(leftPath);
    focus(w->leftPane().tree());
    select(w->leftPane().tree(), {0});
    w->leftPane().tree()->showDetails(0);
    pressSave();
    EXPECT_EQ(TestSandbox::readFile(leftPath), before);
    EXPECT_FALSE(w->history().canUndo());
}

TEST_F(WindowKeys, ReturnInTheNameFieldSaves)
{
    typeName(w->leftPane(), 0, QStringLiteral("Renamed"));
    QTest::keyClick(w->leftPane().nameField(), Qt::Key_Return);
    EXPECT_EQ(names(leftPath), (QStringList{"Renamed", "B", "Menu", "C", "D"}));
    EXPECT_TRUE(w->leftPane().saveButton()->isHidden());

    // Return again, with nothing typed, writes nothing.
    const QByteArray saved = TestSandbox::readFile(leftPath);
    w->leftPane().tree()->showDetails(0);
    focus(w->leftPane().nameField());
    QTest::keyClick(w->leftPane().nameField(), Qt::Key_Return);
    EXPECT_EQ(TestSandbox::readFile(leftPath), saved);
}

// With plister an item of the installed file is renamed like one on the right: its Name field takes
// typing and Save writes the new name in one step, which Undo takes back.
TEST_F(WindowKeys, TheInstalledFilesItemsCanBeRenamed)
{
    SidePane& left = w->leftPane();
    focus(left.tree());
    select(left.tree(), {3});
    left.tree()->showDetails(3);
    EXPECT_FALSE(left.nameField()->isReadOnly());
    focus(left.nameField());
    left.nameField()->selectAll();
    QTest::keyClicks(left.nameField(), QStringLiteral("See"));
    EXPECT_EQ(left.nameField()->text(), QStringLiteral("See"));
    ASSERT_FALSE(left.saveButton()->isHidden());
    left.saveButton()->click();
    EXPECT_EQ(names(leftPath), (QStringList{"A", "B", "Menu", "See", "D"}));
    EXPECT_EQ(left.tree()->rowText(3), QStringLiteral("See"));

    bar->updateEditActions();
    EXPECT_EQ(bar->EditUndo->text(), QStringLiteral("&Undo Save \u201CSee\u201D"));
    bar->EditUndo->trigger();
    EXPECT_EQ(TestSandbox::readFile(leftPath), UndoRedo::startText());
    EXPECT_EQ(takeMessages(), QStringList());
}

// A ring: on each side its tree, Name, Shortcut, its shown buttons and chooser, then the two content fields,
// the row below ending with the find field, and the left tree again. Tab in a content field types a tab, as
// macro texts hold them; Ctrl+Tab leaves it.
TEST_F(WindowKeys, TabGoesThroughBothSidesThenTheContentFields)
{
    SidePane& left = w->leftPane();
    SidePane& right = w->rightPane();
    focus(left.tree());
    select(left.tree(), {0});
    left.tree()->showDetails(0);
    ASSERT_FALSE(left.deleteButton()->isHidden());
    ASSERT_TRUE(left.saveButton()->isHidden());
    const auto tab = [](Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        return QApplication::focusWidget();
    };
    // The right side is read-only: no Delete, no Save; its read-only fields still take the focus, so that
    // their texts can be selected and read out.
    const QList<QWidget*> ring{left.nameField(),    left.shortcutField(),  left.deleteButton(),
                               left.createButton(), w->installedChooser(), right.tree(),
                               right.nameField(),   right.shortcutField(), right.createButton(),
                               w->sourceChooser(),  left.contentField()};
    for (QWidget* next : ring) {
        QWidget* reached = tab();
        EXPECT_EQ(reached, next) << next->objectName().toStdString() << " expected, "
                                 << (reached ? reached->objectName().toStdString() : "nothing") << " reached";
    }
    left.contentField()->moveCursor(QTextCursor::End);
    EXPECT_EQ(tab(), left.contentField());
    EXPECT_EQ(left.contentField()->toPlainText(), QStringLiteral("a\t"));
    EXPECT_EQ(tab(Qt::ControlModifier), right.contentField());
    EXPECT_EQ(tab(Qt::ControlModifier), w->revertButton());
    EXPECT_EQ(tab(), w->sourcePathField());
    EXPECT_EQ(tab(), w->filters().findField());
    EXPECT_EQ(tab(), left.tree());
}

// From the find field, and from the left tree, Tab reaches both trees before any field that keeps Tab for
// itself, whatever the fields show.
TEST_F(WindowKeys, TabReachesBothTreesWithoutPassingAFieldThatTypesTab)
{
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "rows shown in the fields" : "nothing shown");
        if (shown) {
            for (SidePane* pane : {&w->leftPane(), &w->rightPane()}) {
                select(pane->tree(), {0});
                pane->tree()->showDetails(0);
            }
        }
        for (QWidget* start :
             {static_cast<QWidget*>(w->filters().findField()), static_cast<QWidget*>(w->leftPane().tree())}) {
            SCOPED_TRACE(start->objectName().toStdString());
            focus(start);
            QList<QWidget*> seen;
            for (int presses = 0; presses < 40; ++presses) {
                QWidget* now = QApplication::focusWidget();
                if (now == w->leftPane().contentField() || now == w->rightPane().contentField() ||
                    seen.contains(now))
                    break;
                seen << now;
                QTest::keyClick(now, Qt::Key_Tab);
            }
            EXPECT_TRUE(seen.contains(w->leftPane().tree()));
            EXPECT_TRUE(seen.contains(w->rightPane().tree()));
        }
        focus(w->filters().findField());
        QTest::keyClick(w->filters().findField(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w->leftPane().tree());
    }
}

// Return on a selected row starts renaming it, as in the Finder: the name field shows the row and takes the
// keys with its text selected, on either side. With several rows selected there is no one name to edit.
TEST_F(WindowKeys, ReturnOnASelectedRowStartsRenamingIt)
{
    for (SidePane* pane : {&w->leftPane(), &w->rightPane()}) {
        SCOPED_TRACE(pane->objectName().toStdString());
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            focus(pane->tree());
            // Picked another way than by making it current: the fields still show another row or none.
            pane->tree()->setSelectionIndex(0);
            select(pane->tree(), {1});
            QTest::keyClick(pane->tree(), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), pane->nameField());
            EXPECT_EQ(pane->nameField()->text(), QStringLiteral("B"));
            EXPECT_EQ(pane->nameField()->selectedText(), QStringLiteral("B"));
        }
        focus(pane->tree());
        select(pane->tree(), {0, 1});
        QTest::keyClick(pane->tree(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), pane->tree());
    }
    EXPECT_EQ(TestSandbox::readFile(leftPath), UndoRedo::startText());
    EXPECT_EQ(takeMessages(), QStringList());
}

// Edit ▸ Rename… does the same from the menu, named for the program and for accessibility.
TEST_F(WindowKeys, RenameIsInTheEditMenu)
{
    QAction* rename = w->treeActions().renameAction();
    ASSERT_TRUE(bar->EditMenu->actions().contains(rename));
    EXPECT_EQ(rename->objectName(), QStringLiteral("EditRename"));
    // Return renames on the trees alone, as the Finder's menu shows no key for it.
    EXPECT_TRUE(rename->shortcut().isEmpty());
    QAction* key = w->treeActions().renameKeyAction();
    EXPECT_EQ(key->objectName(), QStringLiteral("treeRenameKey"));
    EXPECT_EQ(key->shortcutContext(), Qt::WidgetShortcut);
    EXPECT_TRUE(w->leftPane().tree()->actions().contains(key));
    EXPECT_TRUE(w->rightPane().tree()->actions().contains(key));
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(bar->EditMenu);
    ASSERT_NE(menu, nullptr);
    QStringList names;
    for (int i = 0; i < menu->childCount(); ++i)
        names << menu->child(i)->text(QAccessible::Name);
    EXPECT_TRUE(names.contains(QStringLiteral("Rename\u2026"))) << names.join('|').toStdString();

    focus(w->rightPane().tree());
    select(w->rightPane().tree(), {3});
    bar->EditMenu->aboutToShow();
    ASSERT_TRUE(rename->isEnabled());
    rename->trigger();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->rightPane().nameField());
    EXPECT_EQ(w->rightPane().nameField()->selectedText(), QStringLiteral("C"));
}

// With a search on, Esc empties the find field wherever the focus is in the window, and the trees show
// every row again.
TEST_F(WindowKeys, EscEmptiesTheFindFieldFromAnywhere)
{
    const QList<QWidget*> places{
        w->filters().findField(),      w->leftPane().tree(), w->rightPane().tree(), w->leftPane().nameField(),
        w->rightPane().contentField(), w->sourcePathField(), w->revertButton()};
    for (QWidget* place : places) {
        SCOPED_TRACE(place->objectName().toStdString());
        w->filters().findField()->setText(QStringLiteral("B"));
        ASSERT_TRUE(w->leftPane().tree()->isFiltered());
        focus(place);
        QTest::keyClick(place, Qt::Key_Escape);
        EXPECT_TRUE(w->filters().findField()->text().isEmpty());
        EXPECT_FALSE(w->leftPane().tree()->isFiltered());
        EXPECT_FALSE(w->rightPane().tree()->isFiltered());
    }
    EXPECT_FALSE(w->filters().clearFindAction()->isEnabled());
    EXPECT_EQ(w->filters().clearFindAction()->objectName(), QStringLiteral("clearFindAction"));
}

// Buttons and menus carry mnemonics, which the platform shows or hides.
TEST_F(WindowKeys, ButtonsAndMenusHaveMnemonics)
{
    QList<QAbstractButton*> buttons{w->revertButton(), w->compareButton()};
    for (const SidePane* side : {&w->leftPane(), &w->rightPane()})
        buttons << side->deleteButton() << side->saveButton() << side->createButton();
    for (QAbstractButton* button : buttons)
        EXPECT_TRUE(button->text().contains(QLatin1Char('&'))) << button->objectName().toStdString();
    for (QAction* menu : bar->actions())
        EXPECT_TRUE(menu->text().contains(QLatin1Char('&'))) << menu->text().toStdString();
}
