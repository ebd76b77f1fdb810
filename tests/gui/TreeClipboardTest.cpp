#include "TreeCommandsFixture.h"

#include "browser/DragMimeData.h"
#include "browser/DragPayload.h"
#include "browser/MacroTree.h"
#include "editing/UndoHistory.h"
#include "model/MacroDocument.h"
#include "model/PlistSaver.h"
#include "ui/MainWindow.h"
#include "ui/MenuBar.h"
#include "ui/TreeActions.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

using W = WindowHarness;

// The standard keys, known once the application runs.
const QKeySequence::StandardKey copyKeys = QKeySequence::Copy;
const QKeySequence::StandardKey cutKeys = QKeySequence::Cut;
const QKeySequence::StandardKey pasteKeys = QKeySequence::Paste;

// Copy puts the items on the clipboard in Branwick's own format, one drag payload each, and as text that
// is the items' dicts, which make a macro plist of those items and nothing else.
TEST_F(TreeCommands, CopyPutsThePayloadsAndThePlistTextOnTheClipboard)
{
    pick(1, {2}, {1, 2, 3}); // B, Menu and x inside it: x goes with Menu
    press(1, copyKeys);

    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(DragMimeData::payloadMimeType));
    const QStringList payloads = DragMimeData::payloadsOf(data);
    ASSERT_EQ(payloads.size(), 2);
    for (const QString& payload : payloads)
        EXPECT_TRUE(DragPayload::fragmentOf(payload).has_value()) << payload.toStdString();
    EXPECT_EQ(DragMimeData::fragmentsOf(data).size(), 2);

    ASSERT_TRUE(data->hasText());
    const QString text = data->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("<dict>"))) << text.toStdString();
    const QString copied = h->path(QStringLiteral("Documents/copied.plist"));
    TestSandbox::writeFile(copied, PlistSaver::newFileText(text).toUtf8());
    QString why;
    EXPECT_TRUE(MacroDocument().loadCheckedFile(copied, &why)) << why.toStdString();
    EXPECT_EQ(W::namesAt(copied), (QStringList{"B", "Menu"}));
    EXPECT_EQ(W::namesAt(copied, {1}), (QStringList{"x", "y"}));

    // Copying changes no file and is no undo step.
    EXPECT_EQ(TestSandbox::readFile(leftPath), UndoRedo::startText());
    EXPECT_FALSE(w->history().canUndo());
}

// Paste on the other side does what dropping the rows there does: the same bytes, the same undo step.
TEST_F(TreeCommands, PasteOnTheOtherSideWritesWhatADropWrites)
{
    pick(1, {}, {1, 2});
    dragAndDrop(tree(1), tree(2));
    const QByteArray dropped = TestSandbox::readFile(rightPath);
    const QString step = w->history().undoText();
    ASSERT_NE(dropped, UndoRedo::startText());
    ASSERT_TRUE(w->history().undo());
    ASSERT_EQ(TestSandbox::readFile(rightPath), UndoRedo::startText());

    pick(1, {}, {1, 2});
    press(1, copyKeys);
    press(2, pasteKeys);

    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(TestSandbox::readFile(rightPath), dropped);
    EXPECT_EQ(w->history().undoText(), step);
    // The new rows are the selected ones.
    EXPECT_EQ(selectedTexts(tree(2)), (QStringList{"B", "Menu"}));
    EXPECT_EQ(rowTexts(tree(2)).mid(5), (QStringList{"B", "Menu"}));
    press(2, QKeySequence::Undo);
    EXPECT_EQ(TestSandbox::readFile(rightPath), UndoRedo::startText());
}

// Unlike a drag back onto its own tree, which rearranges, a paste on the same side adds copies.
TEST_F(TreeCommands, PasteOnTheSameSideCopies)
{
    pick(2, {}, {0});
    press(2, copyKeys);
    press(2, pasteKeys);
    EXPECT_EQ(W::namesAt(rightPath), (QStringList{"A", "B", "Menu", "C", "D", "A"}));
    EXPECT_EQ(selectedTexts(tree(2)), QStringList{"A"});
    EXPECT_EQ(tree(2)->currentRowIndex(), 5);
}

// Cut copies the rows and deletes them as one undo step, named Cut.
TEST_F(TreeCommands, CutIsCopyThenDeleteAsOneUndoStep)
{
    pick(2, {}, {3});
    press(2, cutKeys);

    EXPECT_EQ(W::namesAt(rightPath), (QStringList{"A", "B", "Menu", "D"}));
    EXPECT_EQ(w->history().undoText(), QStringLiteral("Cut \u201CC\u201D"));
    EXPECT_EQ(DragMimeData::fragmentsOf(QApplication::clipboard()->mimeData()).size(), 1);

    press(2, QKeySequence::Undo);
    EXPECT_EQ(TestSandbox::readFile(rightPath), UndoRedo::startText());
    EXPECT_FALSE(w->history().canUndo());

    // What was cut is still on the clipboard, for the other side.
    press(1, pasteKeys);
    EXPECT_EQ(W::namesAt(leftPath), (QStringList{"A", "B", "Menu", "C", "D", "C"}));
}

// Text from another program is pasted as the drop of that text would be taken: a drag payload is, any
// other text is not. Paste is offered for any text, since only reading it could tell which it is.
TEST_F(TreeCommands, PastedTextIsTakenAsADropOfThatText)
{
    focus(tree(1));
    QApplication::clipboard()->setText(QStringLiteral("<dict><key>name</key><string>Z</string></dict>"));
    EXPECT_TRUE(w->menus()->EditPaste->isEnabled());
    press(1, pasteKeys);
    EXPECT_EQ(TestSandbox::readFile(leftPath), UndoRedo::startText());
    EXPECT_TRUE(takeMessages().isEmpty());

    const QString payload = QStringLiteral("XMLplist\rZ\r0\r<dict><key>name</key><string>Z</string>"
                                           "<key>content</key><string>z</string></dict>");
    QApplication::clipboard()->setText(payload);
    EXPECT_TRUE(w->menus()->EditPaste->isEnabled());
    press(1, pasteKeys);
    EXPECT_EQ(W::namesAt(leftPath), (QStringList{"A", "B", "Menu", "C", "D", "Z"}));
}

// A paste on a side with unsaved typing asks nothing: the new rows are selected, the typing stays in the
// fields for the row it was typed for.
TEST_F(TreeCommands, PasteLeavesUnsavedTypingAlone)
{
    tree(2)->setSelectionIndex(1);
    focus(pane(2).contentField());
    QTest::keyClicks(pane(2).contentField(), QStringLiteral("typed"));
    ASSERT_TRUE(pane(2).hasUnsavedTyping());
    const QString typed = pane(2).contentField()->toPlainText();
    pick(1, {}, {0});
    actions().copy(pane(1));

    actions().paste(pane(2));

    EXPECT_TRUE(h->sandbox.dialogs.saveQuestions.isEmpty());
    EXPECT_EQ(W::namesAt(rightPath), (QStringList{"A", "B", "Menu", "C", "D", "A"}));
    EXPECT_EQ(selectedTexts(tree(2)), QStringList{"A"});
    EXPECT_EQ(pane(2).contentField()->toPlainText(), typed);
    EXPECT_EQ(pane(2).shownItem().path, QStringLiteral("1"));
}

// With nothing selected there is nothing to copy, cut or delete.
TEST_F(TreeCommands, WithoutSelectionOnlyPasteIsOffered)
{
    pick(1, {}, {});
    focus(tree(1));
    MenuBar* menus = w->menus();
    EXPECT_FALSE(menus->EditCopy->isEnabled());
    EXPECT_FALSE(menus->EditCut->isEnabled());
    EXPECT_FALSE(menus->EditClear->isEnabled());
    EXPECT_FALSE(menus->EditPaste->isEnabled());
    pick(1, {}, {0});
    press(1, copyKeys);
    pick(1, {}, {});
    EXPECT_TRUE(menus->EditPaste->isEnabled());
}

} // namespace
