#include "WindowHarness.h"

#include "browser/MacroTree.h"
#include "ui/MainWindow.h"
#include "ui/MenuBar.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace
{

using W = WindowHarness;

QMenu* menuNamed(MenuBar& bar, const char* name)
{
    return bar.findChild<QMenu*>(QString::fromLatin1(name));
}

// Gives field the keyboard focus in the active main window, as a click on it would.
void focus(MainWindow& w, QWidget* field)
{
    QApplication::setActiveWindow(&w);
    field->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
}

} // namespace

TEST(Menus, ItemsNamesCaptionsAndShortcutsInOrder)
{
    W h;
    MenuBar& bar = *h.window->menus();
    EXPECT_EQ(h.window->menuBar(), &bar);
    QMenu* file = menuNamed(bar, "FileMenu");
    QMenu* edit = menuNamed(bar, "EditMenu");
    QMenu* view = menuNamed(bar, "ViewMenu");
    ASSERT_TRUE(file && edit && view);
    const QList<QAction*> top = bar.actions();
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top.at(0)->menu(), file);
    EXPECT_EQ(top.at(1)->menu(), edit);
    EXPECT_EQ(top.at(2)->menu(), view);
    EXPECT_EQ(file->title(), QStringLiteral("&File"));
    EXPECT_EQ(edit->title(), QStringLiteral("&Edit"));
    EXPECT_EQ(view->title(), QStringLiteral("&View"));

    ASSERT_EQ(file->actions().size(), 3);
    EXPECT_EQ(file->actions().at(0)->objectName(), QStringLiteral("FileSave"));
    EXPECT_EQ(file->actions().at(0)->text(), QStringLiteral("&Save"));
    EXPECT_EQ(file->actions().at(0)->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_TRUE(file->actions().at(1)->isSeparator());
    EXPECT_EQ(file->actions().at(2)->objectName(), QStringLiteral("FileQuit"));
    EXPECT_EQ(file->actions().at(2)->shortcut(), QKeySequence(QKeySequence::Quit));
    EXPECT_EQ(file->actions().at(2)->menuRole(), QAction::QuitRole);

    const struct {
        const char* name;
        const char* caption; // nullptr for a separator line
        QKeySequence shortcut;
    } items[] = {
        {"EditUndo", "&Undo", QKeySequence::Undo},
        {"EditRedo", "&Redo", QKeySequence::Redo},
        {"UntitledMenu1", nullptr, {}},
        {"EditCut", "Cu&t", QKeySequence::Cut},
        {"EditCopy", "&Copy", QKeySequence::Copy},
        {"EditPaste", "&Paste", QKeySequence::Paste},
        {"EditClear", "&Delete", QKeySequence::Delete},
        {"EditDuplicate", "D&uplicate", QKeySequence(Qt::CTRL | Qt::Key_D)},
        {"EditMoveUp", "Move Up", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Up)},
        {"EditMoveDown", "Move Down", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Down)},
        {"EditRename", "Rename\u2026", QKeySequence()},
        {"UntitledMenu0", nullptr, {}},
        {"EditSelectAll", "Select &All", QKeySequence::SelectAll},
        {"UntitledMenu3", nullptr, {}},
        {"EditFind", "&Find", QKeySequence::Find},
    };
    const QList<QAction*> actions = edit->actions();
    ASSERT_EQ(actions.size(), int(std::size(items)));
    for (int i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(items[i].name);
        QAction* a = actions.at(i);
        EXPECT_EQ(a->objectName(), QString::fromLatin1(items[i].name));
        EXPECT_EQ(a->isSeparator(), items[i].caption == nullptr);
        if (items[i].caption) {
            EXPECT_EQ(a->text(), QString::fromUtf8(items[i].caption));
        }
        EXPECT_EQ(a->shortcut(), items[i].shortcut);
        EXPECT_TRUE(a->isVisible());
    }
    EXPECT_FALSE(QKeySequence(QKeySequence::Copy).isEmpty());

    ASSERT_EQ(view->actions().size(), 1);
    QAction* differences = view->actions().at(0);
    EXPECT_EQ(differences->objectName(), QStringLiteral("ViewShowDifferences"));
    EXPECT_EQ(differences->text(), QStringLiteral("Show Differences"));
    EXPECT_EQ(differences->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    EXPECT_TRUE(differences->isCheckable());
    EXPECT_FALSE(differences->isChecked());
}

TEST(Menus, ReadOnlyFieldCopiesButIsNeverChanged)
{
    W h;
    MainWindow& w = *h.window;
    MenuBar& bar = *w.menus();
    w.rightPane().tree()->showDetails(0);
    QPlainTextEdit* area = w.rightPane().contentField();
    ASSERT_TRUE(area->isReadOnly());
    const QString text = area->toPlainText();
    ASSERT_FALSE(text.isEmpty());
    QApplication::clipboard()->setText(QStringLiteral("on the clipboard"));
    focus(w, area);
    area->selectAll();
    bar.updateEditActions();

    EXPECT_TRUE(bar.EditCopy->isEnabled());
    EXPECT_TRUE(bar.EditSelectAll->isEnabled());
    for (QAction* a : {bar.EditCut, bar.EditPaste, bar.EditClear, bar.EditUndo})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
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
    area->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QStringLiteral("XYZ"));
    bar.updateEditActions();

    ASSERT_TRUE(bar.EditPaste->isEnabled());
    bar.EditPaste->trigger();
    EXPECT_EQ(area->toPlainText(), QStringLiteral("abcXYZ"));
    EXPECT_FALSE(w.leftPane().saveButton()->isHidden());

    bar.EditSelectAll->trigger();
    EXPECT_EQ(area->textCursor().selectedText(), QStringLiteral("abcXYZ"));
    ASSERT_TRUE(bar.EditCut->isEnabled());
    bar.EditCut->trigger();
    EXPECT_EQ(area->toPlainText(), QString());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abcXYZ"));

    bar.EditPaste->trigger();
    QTextCursor cursor = area->textCursor();
    cursor.setPosition(1);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    area->setTextCursor(cursor);
    ASSERT_TRUE(bar.EditClear->isEnabled());
    bar.EditClear->trigger();
    EXPECT_EQ(area->toPlainText(), QStringLiteral("aXYZ"));

    ASSERT_TRUE(bar.EditUndo->isEnabled());
    bar.EditUndo->trigger();
    EXPECT_EQ(area->toPlainText(), QStringLiteral("abcXYZ"));
}
