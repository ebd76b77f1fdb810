#include "UndoRedoFixture.h"

#include "browser/MacroTree.h"
#include "editing/UndoHistory.h"
#include "ui/MainWindow.h"
#include "ui/MenuBar.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <tuple>

namespace
{

using W = WindowHarness;
using Choice = Dialogs::SaveChoice;

enum class Travel { Undo, Redo };
enum class Focus { Field, Tree };

const char* choiceName(Choice choice)
{
    switch (choice) {
    case Choice::Save:
        return "Save";
    case Choice::DontSave:
        return "DontSave";
    case Choice::Cancel:
        return "Cancel";
    }
    return "";
}

// Undo or Redo pressed while the right side shows typing for "B" in its content field: the focus in its name
// field, whose own typing is none (so the key reaches the file's history), or on its tree. Before the key
// "D" was deleted from the right file, and for Redo that delete undone.
class TypingBeforeTravel : public UndoRedo,
                           public ::testing::WithParamInterface<std::tuple<Travel, Focus, Choice>>
{
protected:
    SidePane& right() const { return w->rightPane(); }
};

TEST_P(TypingBeforeTravel, AsksFirstAndDoesWhatTheAnswerSays)
{
    const auto [travel, focusOn, choice] = GetParam();
    deleteRows(right(), {4});
    if (travel == Travel::Redo)
        ASSERT_TRUE(w->history().undo());
    right().tree()->setSelectionIndex(1);
    ASSERT_EQ(right().nameField()->text(), QStringLiteral("B"));
    focus(right().contentField());
    right().contentField()->selectAll();
    QTest::keyClicks(right().contentField(), QStringLiteral("typed"));
    ASSERT_TRUE(right().hasUnsavedTyping());
    QWidget* target = focusOn == Focus::Field ? static_cast<QWidget*>(right().nameField()) : right().tree();
    focus(target);
    const QByteArray before = TestSandbox::readFile(rightPath);
    const int index = w->history().index();
    h->sandbox.dialogs.saveChoices << choice;

    QTest::keySequence(target, travel == Travel::Undo ? QKeySequence::Undo : QKeySequence::Redo);
    QApplication::processEvents();

    EXPECT_EQ(h->sandbox.dialogs.saveQuestions,
              QStringList{QStringLiteral("Save changes to \u201CB\u201D?")});
    EXPECT_EQ(takeMessages(), QStringList());
    const QStringList names = W::namesAt(rightPath);
    switch (choice) {
    case Choice::Cancel:
        // Nothing at all: the file, the history and the typing are as they were.
        EXPECT_EQ(TestSandbox::readFile(rightPath), before);
        EXPECT_EQ(w->history().index(), index);
        EXPECT_EQ(right().contentField()->toPlainText(), QStringLiteral("typed"));
        EXPECT_EQ(right().nameField()->text(), QStringLiteral("B"));
        EXPECT_TRUE(right().hasUnsavedTyping());
        EXPECT_FALSE(right().saveButton()->isHidden());
        break;
    case Choice::DontSave:
        // The typing is dropped and the step is taken; the fields show the file as it now is.
        EXPECT_EQ(names.contains(QStringLiteral("D")), travel == Travel::Undo);
        if (travel == Travel::Undo) {
            EXPECT_EQ(TestSandbox::readFile(rightPath), startText());
        }
        EXPECT_NE(TestSandbox::readFile(rightPath), before);
        EXPECT_FALSE(right().hasUnsavedTyping());
        EXPECT_EQ(right().contentField()->toPlainText(), QStringLiteral("b"));
        break;
    case Choice::Save:
        // The typing is written as a change of its own, the newest: the step the key named is not taken
        // over it, and the next Undo takes the save back.
        EXPECT_EQ(names.contains(QStringLiteral("D")), travel == Travel::Redo);
        EXPECT_EQ(w->history().undoText(), QStringLiteral("Save \u201CB\u201D"));
        EXPECT_FALSE(w->history().canRedo());
        EXPECT_FALSE(right().hasUnsavedTyping());
        ASSERT_TRUE(w->history().undo());
        EXPECT_EQ(TestSandbox::readFile(rightPath), before);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TypingBeforeTravel,
                         ::testing::Combine(::testing::Values(Travel::Undo, Travel::Redo),
                                            ::testing::Values(Focus::Field, Focus::Tree),
                                            ::testing::Values(Choice::Save, Choice::DontSave,
                                                              Choice::Cancel)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Travel::Undo ? "Undo" : "Redo") +
                                    (std::get<1>(info.param) == Focus::Field ? "_InField_" : "_OnTree_") +
                                    choiceName(std::get<2>(info.param));
                         });

// Typing for the other file stays where it is: the step changes nothing it shows, so nothing is asked.
TEST_F(UndoRedo, TypingForTheOtherFileIsNotAskedAboutAndStays)
{
    deleteRows(w->rightPane(), {4});
    w->leftPane().tree()->setSelectionIndex(1);
    focus(w->leftPane().contentField());
    w->leftPane().contentField()->selectAll();
    QTest::keyClicks(w->leftPane().contentField(), QStringLiteral("typed"));
    focus(w->rightPane().tree());

    QTest::keySequence(w->rightPane().tree(), QKeySequence::Undo);

    EXPECT_EQ(TestSandbox::readFile(rightPath), startText());
    EXPECT_TRUE(h->sandbox.dialogs.saveQuestions.isEmpty());
    EXPECT_EQ(w->leftPane().contentField()->toPlainText(), QStringLiteral("typed"));
    EXPECT_TRUE(w->leftPane().hasUnsavedTyping());
}

} // namespace
