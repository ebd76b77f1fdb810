#include "UndoRedoFixture.h"

#include "browser/MacroTree.h"
#include "editing/UndoHistory.h"
#include "ui/MainWindow.h"
#include "ui/MenuBar.h"
#include "ui/SaveCommand.h"
#include "ui/ViewFilters.h"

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

// Tree, Name, Content, the side's shown buttons and its chooser, then the other side, then the row below.
// Tab in the content field types a tab, as macro texts hold them; Ctrl+Tab leaves it.
TEST_F(WindowKeys, TabGoesThroughEachSideInTurn)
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
    };
    tab();
    EXPECT_EQ(QApplication::focusWidget(), left.nameField());
    tab();
    EXPECT_EQ(QApplication::focusWidget(), left.contentField());
    left.contentField()->moveCursor(QTextCursor::End);
    tab();
    EXPECT_EQ(QApplication::focusWidget(), left.contentField());
    EXPECT_EQ(left.contentField()->toPlainText(), QStringLiteral("a\t"));
    tab(Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), left.deleteButton());
    tab();
    EXPECT_EQ(QApplication::focusWidget(), left.createButton());
    // Save shows now, after the typed tab.
    tab();
    EXPECT_EQ(QApplication::focusWidget(), left.saveButton());
    tab();
    EXPECT_EQ(QApplication::focusWidget(), w->installedChooser());
    tab();
    EXPECT_EQ(QApplication::focusWidget(), right.tree());
    tab();
    EXPECT_EQ(QApplication::focusWidget(), right.nameField());
    tab();
    EXPECT_EQ(QApplication::focusWidget(), right.contentField());
    tab(Qt::ControlModifier);
    // Nothing is selected on the right: no Delete, no Save.
    EXPECT_EQ(QApplication::focusWidget(), right.createButton());
    tab();
    EXPECT_EQ(QApplication::focusWidget(), w->sourceChooser());
    tab();
    EXPECT_EQ(QApplication::focusWidget(), w->revertButton());
    tab();
    EXPECT_EQ(QApplication::focusWidget(), w->filters().findField());
    tab();
    EXPECT_EQ(QApplication::focusWidget(), w->sourcePathField());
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
