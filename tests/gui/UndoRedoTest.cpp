/*
 * Tests how Edit Undo and Redo treat file steps: typing in a focused field is undone before any
 * file step, the key outside text fields reaches the file step, a file changed since its step is
 * left alone with a message, steps on two files undo newest first each on its own file, and
 * captions name the step with a name's ampersand doubled. Each test starts from the fixture's
 * five-item file on both sides.
 */
#include "UndoRedoFixture.h"

#include "browser/MacroTree.h"
#include "editing/UndoHistory.h"
#include "ui/MainWindow.h"
#include "ui/MenuBar.h"

#include <QAction>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

using W = WindowHarness;

} // namespace

TEST_F(UndoRedo, TextUndoInAFocusedFieldStaysWithTheTextUntilItHasNone)
{
    // With Menu closed the rows are A, B, Menu, C, D, so row 4 deletes D.
    deleteRows(w->leftPane(), {4});
    const QByteArray deleted = TestSandbox::readFile(leftPath);
    ASSERT_NE(deleted, startText());

    QPlainTextEdit* area = w->leftPane().contentField();
    w->leftPane().tree()->setSelectionIndex(0);
    w->leftPane().tree()->showDetails(0);
    ASSERT_EQ(area->toPlainText(), QStringLiteral("a"));
    focus(area);
    area->moveCursor(QTextCursor::End);
    QTest::keyClicks(area, QStringLiteral("xyz"));
    ASSERT_EQ(area->toPlainText(), QStringLiteral("axyz"));
    bar->updateEditActions();
    EXPECT_TRUE(bar->EditUndo->isEnabled());
    // While the field holds typing, the caption carries no step name: the action undoes the text,
    // not the delete.
    EXPECT_EQ(bar->EditUndo->text(), QStringLiteral("&Undo"));

    // The keys undo and redo the typing; the file stays as the delete left it.
    QTest::keySequence(area, QKeySequence::Undo);
    EXPECT_EQ(area->toPlainText(), QStringLiteral("a"));
    EXPECT_EQ(TestSandbox::readFile(leftPath), deleted);
    EXPECT_EQ(bar->EditRedo->text(), QStringLiteral("&Redo"));
    QTest::keySequence(area, QKeySequence::Redo);
    EXPECT_EQ(area->toPlainText(), QStringLiteral("axyz"));
    // A second undo after the redo brings back "a" and still leaves the file as the delete left
    // it.
    QTest::keySequence(area, QKeySequence::Undo);
    EXPECT_EQ(TestSandbox::readFile(leftPath), deleted);

    // With no typing left to undo, the same key undoes the delete and the field shows the file again.
    EXPECT_EQ(bar->EditUndo->text(), QStringLiteral("&Undo Delete \u201CD\u201D"));
    QTest::keySequence(area, QKeySequence::Undo);
    EXPECT_EQ(TestSandbox::readFile(leftPath), startText());
    // Five rows again: D is back in the tree, not only in the file.
    EXPECT_EQ(w->leftPane().tree()->rowCount(), 5);
    // Row 0 is still A, whose content the field keeps showing.
    EXPECT_EQ(area->toPlainText(), QStringLiteral("a"));
    QTest::keySequence(area, QKeySequence::Redo);
    EXPECT_EQ(TestSandbox::readFile(leftPath), deleted);
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
}

TEST_F(UndoRedo, TheUndoKeyOutsideTextFieldsUndoesTheFileStep)
{
    deleteRows(w->rightPane(), {0});
    focus(w->rightPane().tree());
    // The tree holds the focus, so no text field takes the key and it undoes the delete of A.
    QTest::keySequence(w->rightPane().tree(), QKeySequence::Undo);
    EXPECT_EQ(TestSandbox::readFile(rightPath), startText());
    EXPECT_EQ(w->rightPane().tree()->rowText(0), QStringLiteral("A"));
}

TEST_F(UndoRedo, AnOutsideChangeIsNeverOverwritten)
{
    deleteRows(w->leftPane(), {4});
    // Another program's edit: A's content replaced and D back, written straight over the file the
    // delete left.
    const QByteArray outside = startText().replace("<string>a</string>", "<string>typed in TeXShop</string>");
    TestSandbox::writeFile(leftPath, outside);
    const int rows = w->leftPane().tree()->rowCount();

    // The file no longer holds the bytes the delete left, so undo writes nothing and shows one
    // message naming the file by its native path.
    bar->EditUndo->trigger();
    const QStringList messages = takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QDir::toNativeSeparators(leftPath)))
        << messages.first().toStdString();
    EXPECT_TRUE(messages.first().contains(QStringLiteral("changed by another program")));
    EXPECT_EQ(TestSandbox::readFile(leftPath), outside);
    // No reload either: the tree keeps the row count it had.
    EXPECT_EQ(w->leftPane().tree()->rowCount(), rows);
    // The step stays, to be undone once the file is as the delete left it.
    EXPECT_EQ(bar->EditUndo->text(), QStringLiteral("&Undo Delete \u201CD\u201D"));
    EXPECT_FALSE(bar->EditRedo->isEnabled());

    // The same for a redo.
    TestSandbox::writeFile(leftPath, startText().replace("<string>D</string>", "<string>D2</string>"));
    // A new start whose D is named D2, loaded so the next delete steps from it.
    w->leftPane().tree()->load();
    deleteRows(w->leftPane(), {0});
    // Undoing the delete of A succeeds because the file is as that delete left it; then another
    // program overwrites it before the redo.
    bar->EditUndo->trigger();
    ASSERT_EQ(takeMessages(), QStringList());
    TestSandbox::writeFile(leftPath, outside);
    bar->EditRedo->trigger();
    EXPECT_EQ(takeMessages().size(), 1);
    EXPECT_EQ(TestSandbox::readFile(leftPath), outside);
    // Redo refuses the same way and stays available for a later try.
    EXPECT_TRUE(bar->EditRedo->isEnabled());
}

TEST_F(UndoRedo, StepsOnTwoFilesUndoInReverseOrderEachOnItsFile)
{
    const QByteArray left0 = TestSandbox::readFile(leftPath), right0 = TestSandbox::readFile(rightPath);
    deleteRows(w->leftPane(), {4});
    const QByteArray left1 = TestSandbox::readFile(leftPath);
    deleteRows(w->rightPane(), {0});
    const QByteArray right1 = TestSandbox::readFile(rightPath);
    select(w->rightPane().tree(), {0});
    // Row 0 of the right side is now B, since A was deleted, so one item is copied to the left.
    dragAndDrop(w->rightPane().tree(), w->leftPane().tree());
    const QByteArray left2 = TestSandbox::readFile(leftPath);
    ASSERT_TRUE(left0 != left1 && left1 != left2 && right0 != right1);
    ASSERT_EQ(w->history().count(), 3);

    const struct {
        QString caption;
        QByteArray left, right;
    } undos[] = {
        {QStringLiteral("&Undo Copy 1 item to Macros_LaTeX"), left1, right1},
        {QStringLiteral("&Undo Delete \u201CA\u201D"), left1, right0},
        {QStringLiteral("&Undo Delete \u201CD\u201D"), left0, right0},
    };
    // Newest first: each undo restores only the file its step changed, the other file keeping its
    // bytes.
    for (const auto& undo : undos) {
        SCOPED_TRACE(undo.caption.toStdString());
        EXPECT_EQ(bar->EditUndo->text(), undo.caption);
        bar->EditUndo->trigger();
        EXPECT_EQ(TestSandbox::readFile(leftPath), undo.left);
        EXPECT_EQ(TestSandbox::readFile(rightPath), undo.right);
    }
    EXPECT_EQ(w->leftPane().tree()->rowCount(), 5);
    EXPECT_EQ(w->rightPane().tree()->rowCount(), 5);
    EXPECT_FALSE(bar->EditUndo->isEnabled());
    EXPECT_EQ(bar->EditUndo->text(), QStringLiteral("&Undo"));

    // Three redos replay the steps in their first order: the left ends with D gone and B added, 4
    // + 1 = 5 rows, the right with A gone, 4 rows.
    for (int i = 0; i < 3; ++i)
        bar->EditRedo->trigger();
    EXPECT_EQ(TestSandbox::readFile(leftPath), left2);
    EXPECT_EQ(TestSandbox::readFile(rightPath), right1);
    EXPECT_EQ(w->leftPane().tree()->rowCount(), 5);
    EXPECT_EQ(w->rightPane().tree()->rowCount(), 4);
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
}

TEST_F(UndoRedo, CaptionsNameTheStepAndANewStepForgetsTheUndoneOnes)
{
    EXPECT_FALSE(bar->EditUndo->isEnabled());
    EXPECT_FALSE(bar->EditRedo->isEnabled());
    EXPECT_EQ(bar->EditUndo->text(), QStringLiteral("&Undo"));
    EXPECT_EQ(bar->EditRedo->text(), QStringLiteral("&Redo"));

    // A name's "&" is shown, not taken for a mnemonic.
    TestSandbox::writeFile(leftPath, W::plist({W::macro(QStringLiteral("Bold &amp; Italic")),
                                               W::macro(QStringLiteral("Plain"))}));
    w->leftPane().tree()->load();
    deleteRows(w->leftPane(), {0});
    EXPECT_EQ(w->history().undoText(), QStringLiteral("Delete \u201CBold & Italic\u201D"));
    // The history keeps the name as it is; the menu caption doubles the ampersand so Qt shows it
    // instead of taking it for a mnemonic.
    EXPECT_EQ(bar->EditUndo->text(), QStringLiteral("&Undo Delete \u201CBold && Italic\u201D"));

    bar->EditUndo->trigger();
    EXPECT_EQ(bar->EditRedo->text(), QStringLiteral("&Redo Delete \u201CBold && Italic\u201D"));
    // A new step after an undo drops the undone one, so Redo turns off and loses its name.
    deleteRows(w->leftPane(), {1});
    EXPECT_EQ(bar->EditUndo->text(), QStringLiteral("&Undo Delete \u201CPlain\u201D"));
    EXPECT_FALSE(bar->EditRedo->isEnabled());
    EXPECT_EQ(bar->EditRedo->text(), QStringLiteral("&Redo"));
}
