#include "TreeCommandsFixture.h"

#include "browser/MacroTree.h"
#include "editing/UndoHistory.h"
#include "ui/MainWindow.h"
#include "ui/TreeActions.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace
{

using W = WindowHarness;

// A file longer than the tree: the submenu Menu (x, y) first, then M0 to M59.
QByteArray longText()
{
    QStringList items = {
        W::submenu(QStringLiteral("Menu"), {W::macro(QStringLiteral("x")), W::macro(QStringLiteral("y"))})};
    for (int i = 0; i < 60; ++i)
        items << W::macro(QStringLiteral("M%1").arg(i), QStringLiteral("m"));
    return W::plist(items);
}

class TreeViewKept : public TreeCommands
{
protected:
    void SetUp() override
    {
        TreeCommands::SetUp();
        TestSandbox::writeFile(rightPath, longText());
        tree(2)->load();
        tree(2)->setRowExpanded(0, true);
        // The rows are laid out, and the scroll bar set, once the events are seen to.
        QApplication::processEvents();
    }

    // The text of the row at the top of the view.
    QString topRow() const
    {
        MacroTree* t = tree(2);
        return t->rowText(t->rowOf(t->itemAt(0, 0)));
    }

    // True when list row r is wholly inside the view.
    bool inView(int r) const
    {
        MacroTree* t = tree(2);
        return t->viewport()->rect().contains(t->visualItemRect(t->widgetRow(r)));
    }

    int scrolled() const { return tree(2)->verticalScrollBar()->value(); }
};

// Delete, Undo and Redo keep the open submenu open, the row after the deleted ones selected and the view
// where it was.
TEST_F(TreeViewKept, DeleteUndoAndRedoKeepTheView)
{
    MacroTree* t = tree(2);
    ASSERT_GT(t->verticalScrollBar()->maximum(), 0) << "the file must be longer than the tree";
    t->scrollToItem(t->widgetRow(13), QAbstractItemView::PositionAtTop); // M10
    ASSERT_EQ(topRow(), QStringLiteral("M10"));
    const int offset = scrolled();
    select(t, {18, 19}); // M15, M16

    press(2, QKeySequence(Qt::Key_Delete));
    const auto kept = [&](const char* when, const QStringList& selected) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(t->treeRow(0).isOpen);
        EXPECT_EQ(t->rowText(1), QStringLiteral("x"));
        EXPECT_EQ(selectedTexts(t), selected);
        EXPECT_EQ(topRow(), QStringLiteral("M10"));
        EXPECT_EQ(scrolled(), offset);
    };
    kept("after Delete", {"M17"});
    EXPECT_EQ(t->rowText(t->currentRowIndex()), QStringLiteral("M17"));
    // The fields show the row the selection went to.
    EXPECT_EQ(pane(2).nameField()->text(), QStringLiteral("M17"));

    press(2, QKeySequence::Undo);
    EXPECT_EQ(TestSandbox::readFile(rightPath), longText());
    kept("after Undo", {"M17"});
    EXPECT_EQ(t->rowText(18), QStringLiteral("M15"));

    press(2, QKeySequence::Redo);
    EXPECT_FALSE(W::namesAt(rightPath).contains(QStringLiteral("M15")));
    kept("after Redo", {"M17"});
}

// The rows a paste, a Duplicate or a Create adds are selected and scrolled into view; the open submenu
// stays open.
TEST_F(TreeViewKept, NewRowsAreSelectedAndShown)
{
    MacroTree* t = tree(2);
    t->scrollToTop();
    ASSERT_FALSE(inView(t->rowCount() - 1));

    pick(2, {}, {5}); // M2
    press(2, QKeySequence::Copy);
    press(2, QKeySequence::Paste);
    EXPECT_EQ(selectedTexts(t), QStringList{"M2"});
    EXPECT_EQ(t->currentRowIndex(), t->rowCount() - 1);
    EXPECT_TRUE(inView(t->rowCount() - 1));
    EXPECT_TRUE(t->treeRow(0).isOpen);

    t->scrollToTop();
    pick(2, {}, {t->rowCount() - 2}); // M59
    press(2, QKeySequence(Qt::CTRL | Qt::Key_D));
    EXPECT_EQ(selectedTexts(t), QStringList{"M59"});
    EXPECT_EQ(t->currentRowIndex(), t->rowCount() - 2);
    EXPECT_TRUE(inView(t->rowCount() - 2));
    EXPECT_TRUE(t->treeRow(0).isOpen);
}

} // namespace
