/*
 * Tests the main window's menu bar. The first test checks the File, Edit and View menus against
 * one ordered table, including names, captions, separators and shortcuts. The other two check how
 * the Edit commands act on a focused text field, depending on whether it is read-only. Each test
 * builds a fresh WindowHarness and gives a field focus through focus() so the edit actions act on
 * it. It then calls updateEditActions to refresh which actions are enabled, triggers them, and
 * checks the field's text and the clipboard.
 */
#include "WindowHarness.h"

#include "browser/MacroTree.h"
#include "ui/MainWindow.h"
#include "ui/MenuBar.h"
#include "ui/TreeActions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <vector>

namespace
{

using W = WindowHarness;

// findChild searches all descendants by object name and yields nullptr when none matches, which
// the callers' ASSERT_TRUE turns into a failed test.
QMenu* menuNamed(MenuBar& bar, const char* name)
{
    return bar.findChild<QMenu*>(QString::fromLatin1(name));
}

// Gives field the keyboard focus in the active main window, as a click on it would.
void focus(MainWindow& w, QWidget* field)
{
    // The window is activated first so that setFocus makes the field the real focus widget.
    // processEvents then delivers the pending focus events before the caller reads the focus.
    QApplication::setActiveWindow(&w);
    field->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
}

// Every item of the menu bar, menu by menu and in order: the one place where the menus' contents are held.
struct MenuItem {
    const char* menu;              // the menu's object name
    const char* name;              // the item's object name
    const char* caption;           // nullptr for a separator line
    QList<QKeySequence> shortcuts; // every key that triggers it; the first is the one the menu shows
};

// Every binding the platform has for the command, for actions given all of them through
// setShortcuts; Redo, for one, may have more than one binding.
QList<QKeySequence> keys(QKeySequence::StandardKey key)
{
    return QKeySequence::keyBindings(key);
}

// The one key of a standard command set by setShortcut: none where the platform has no key for it.
QList<QKeySequence> key(QKeySequence::StandardKey standard)
{
    // Building a QKeySequence from a standard key takes only its first binding. A command with no
    // binding gives an empty list, which is what shortcuts() returns for an action with no key.
    const QKeySequence sequence(standard);
    return sequence.isEmpty() ? QList<QKeySequence>() : QList<QKeySequence>{sequence};
}

QList<QKeySequence> deleteKeys()
{
    // Delete's bindings less Duplicate's key (Linux binds Ctrl+D to Delete too), then Backspace, the key Mac
    // keyboards label delete; the Mac's own is Cmd+Backspace.
    QList<QKeySequence> bound = keys(QKeySequence::Delete);
    bound.removeAll(QKeySequence(Qt::CTRL | Qt::Key_D));
#ifdef Q_OS_MACOS
    return bound << QKeySequence(Qt::CTRL | Qt::Key_Backspace);
#else
    return bound << QKeySequence(Qt::Key_Backspace);
#endif
}

const std::vector<MenuItem>& menuItems()
{
    // Built once, on first use. The order of entries is the order the menus must show, File then
    // Edit then View. Separators carry an object name but a nullptr caption.
    static const std::vector<MenuItem> items = {
        {"FileMenu", "FileSave", "&Save", key(QKeySequence::Save)},
        {"FileMenu", "UntitledMenu2", nullptr, {}},
        {"FileMenu", "FileQuit", "&Quit", key(QKeySequence::Quit)},

        {"EditMenu", "EditUndo", "&Undo", key(QKeySequence::Undo)},
        {"EditMenu", "EditRedo", "&Redo", keys(QKeySequence::Redo)},
        {"EditMenu", "UntitledMenu1", nullptr, {}},
        {"EditMenu", "EditCut", "Cu&t", key(QKeySequence::Cut)},
        {"EditMenu", "EditCopy", "&Copy", key(QKeySequence::Copy)},
        {"EditMenu", "EditPaste", "&Paste", key(QKeySequence::Paste)},
        {"EditMenu", "EditClear", "&Delete", deleteKeys()},
        {"EditMenu", "EditDuplicate", "D&uplicate", {QKeySequence(Qt::CTRL | Qt::Key_D)}},
        // Qt's Ctrl is the Mac's Cmd, and its Alt the Mac's Option.
        {"EditMenu", "EditMoveUp", "Move Up", {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Up)}},
        {"EditMenu", "EditMoveDown", "Move Down", {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Down)}},
        {"EditMenu", "EditRename", "Rename\u2026", {}},
        {"EditMenu", "UntitledMenu0", nullptr, {}},
        {"EditMenu", "EditSelectAll", "Select &All", key(QKeySequence::SelectAll)},
        {"EditMenu", "UntitledMenu3", nullptr, {}},
        {"EditMenu", "EditFind", "&Find", key(QKeySequence::Find)},

        {"ViewMenu",
         "ViewShowDifferences",
         "Show Differences",
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)}},
    };
    return items;
}

} // namespace

TEST(Menus, ItemsNamesCaptionsAndShortcutsInOrder)
{
    W h;
    MenuBar& bar = *h.window->menus();
    // menus() must be the very menu bar the window shows, not a second one.
    EXPECT_EQ(h.window->menuBar(), &bar);
    QMenu* file = menuNamed(bar, "FileMenu");
    QMenu* edit = menuNamed(bar, "EditMenu");
    QMenu* view = menuNamed(bar, "ViewMenu");
    ASSERT_TRUE(file && edit && view);
    // The bar's own actions are the menus' title actions, exactly three and in File, Edit, View
    // order.
    const QList<QAction*> top = bar.actions();
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top.at(0)->menu(), file);
    EXPECT_EQ(top.at(1)->menu(), edit);
    EXPECT_EQ(top.at(2)->menu(), view);
    EXPECT_EQ(file->title(), QStringLiteral("&File"));
    EXPECT_EQ(edit->title(), QStringLiteral("&Edit"));
    EXPECT_EQ(view->title(), QStringLiteral("&View"));

    // The menus' actions are flattened in menu order so that shown[i] lines up with
    // menuItems()[i]. For example, index 3 is EditUndo, after File's three.
    QList<QPair<QMenu*, QAction*>> shown;
    for (QMenu* menu : {file, edit, view}) {
        for (QAction* action : menu->actions())
            shown.append({menu, action});
    }
    // The counts are checked first so the loop's index into menuItems() cannot run past its end.
    ASSERT_EQ(shown.size(), int(menuItems().size()));
    for (int i = 0; i < shown.size(); ++i) {
        const MenuItem& item = menuItems()[size_t(i)];
        SCOPED_TRACE(item.name);
        QAction* a = shown.at(i).second;
        EXPECT_EQ(shown.at(i).first->objectName(), QString::fromLatin1(item.menu));
        EXPECT_EQ(a->objectName(), QString::fromLatin1(item.name));
        EXPECT_EQ(a->isSeparator(), item.caption == nullptr);
        if (item.caption) {
            EXPECT_EQ(a->text(), QString::fromUtf8(item.caption));
        }
        // The whole list is compared, order included, so the first key, which the menu displays,
        // must match too.
        EXPECT_EQ(a->shortcuts(), item.shortcuts);
        EXPECT_TRUE(a->isVisible());
    }
    // At least one standard command has a key on this platform, so the shortcut comparisons above
    // are not all between empty lists.
    EXPECT_FALSE(QKeySequence(QKeySequence::Copy).isEmpty());

    // The menus hold the commands themselves, not copies: the window's Save, the trees' commands.
    EXPECT_EQ(file->actions().at(0), bar.FileSave);
    EXPECT_EQ(bar.FileQuit->menuRole(), QAction::QuitRole);
    // Edit's positions are Undo 0, Redo 1, separator 2, Cut 3, Copy 4, Paste 5, Delete 6,
    // Duplicate 7, Move Up 8 and Move Down 9.
    EXPECT_EQ(edit->actions().at(7), h.window->treeActions().duplicateAction());
    EXPECT_EQ(edit->actions().at(8), h.window->treeActions().moveUpAction());
    EXPECT_EQ(edit->actions().at(9), h.window->treeActions().moveDownAction());
    EXPECT_TRUE(bar.ViewShowDifferences->isCheckable());
    EXPECT_FALSE(bar.ViewShowDifferences->isChecked());
}

TEST(Menus, ReadOnlyFieldCopiesButIsNeverChanged)
{
    W h;
    MainWindow& w = *h.window;
    MenuBar& bar = *w.menus();
    // Row 0's details fill the right side's content field, so the read-only field has text to
    // select and copy.
    w.rightPane().tree()->showDetails(0);
    QPlainTextEdit* area = w.rightPane().contentField();
    ASSERT_TRUE(area->isReadOnly());
    const QString text = area->toPlainText();
    ASSERT_FALSE(text.isEmpty());
    // A known clipboard text shows whether any of the disabled commands wrote to it.
    QApplication::clipboard()->setText(QStringLiteral("on the clipboard"));
    focus(w, area);
    area->selectAll();
    // Enabled states are recomputed from the focused field and its selection, as they would be
    // before the Edit menu opens.
    bar.updateEditActions();

    EXPECT_TRUE(bar.EditCopy->isEnabled());
    EXPECT_TRUE(bar.EditSelectAll->isEnabled());
    for (QAction* a : {bar.EditCut, bar.EditPaste, bar.EditClear, bar.EditUndo})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // The disabled commands are triggered anyway, and the checks below show that neither the field
    // nor the clipboard changed.
    for (QAction* a : {bar.EditCut, bar.EditPaste, bar.EditClear, bar.EditUndo})
        a->trigger();
    EXPECT_EQ(area->toPlainText(), text);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("on the clipboard"));

    bar.EditCopy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), text);
    // The keyboard shortcut of Paste does not change the field either.
    QTest::keySequence(area, QKeySequence::Paste);
    EXPECT_EQ(area->toPlainText(), text);
}

TEST(Menus, EditableFieldTakesPasteCutDeleteSelectAllAndUndo)
{
    W h;
    MainWindow& w = *h.window;
    MenuBar& bar = *w.menus();
    QPlainTextEdit* area = w.leftPane().contentField();
    ASSERT_FALSE(area->isReadOnly());
    w.leftPane().tree()->showDetails(0);
    area->setPlainText(QStringLiteral("abc"));
    focus(w, area);
    // With the cursor at the end, Paste appends, so "abc" and "XYZ" give "abcXYZ".
    area->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QStringLiteral("XYZ"));
    bar.updateEditActions();

    ASSERT_TRUE(bar.EditPaste->isEnabled());
    bar.EditPaste->trigger();
    EXPECT_EQ(area->toPlainText(), QStringLiteral("abcXYZ"));
    // Once the field's text differs from the item's, the left side's Save button is shown.
    EXPECT_FALSE(w.leftPane().saveButton()->isHidden());

    bar.EditSelectAll->trigger();
    EXPECT_EQ(area->textCursor().selectedText(), QStringLiteral("abcXYZ"));
    ASSERT_TRUE(bar.EditCut->isEnabled());
    bar.EditCut->trigger();
    EXPECT_EQ(area->toPlainText(), QString());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abcXYZ"));

    // The clipboard still holds "abcXYZ" from Cut, so this Paste refills the empty field with it.
    bar.EditPaste->trigger();
    QTextCursor cursor = area->textCursor();
    // The anchor at 1 and the position at 3 select "bc", so Delete leaves "a" + "XYZ".
    cursor.setPosition(1);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    area->setTextCursor(cursor);
    ASSERT_TRUE(bar.EditClear->isEnabled());
    bar.EditClear->trigger();
    EXPECT_EQ(area->toPlainText(), QStringLiteral("aXYZ"));

    ASSERT_TRUE(bar.EditUndo->isEnabled());
    // Undo takes back the last edit, the Delete, and restores "abcXYZ".
    bar.EditUndo->trigger();
    EXPECT_EQ(area->toPlainText(), QStringLiteral("abcXYZ"));
}
