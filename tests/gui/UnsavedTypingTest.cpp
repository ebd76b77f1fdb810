/*
 * Tests that leaving an item whose fields hold unsaved typing, or changing the file under it,
 * first asks one Save question and then does what the answer says. Each test queues its answer in
 * the sandbox's saveChoices before acting, settles, and checks the questions asked, the file's
 * bytes, the plister runs and the pane's state. UnsavedTyping runs every LeaveWay against every
 * Choice, TypingBeforeAChange runs Delete, Cut and Create against every Choice, and TypingRules
 * covers leaving with no typing and a Save that plister refuses.
 */
#include "TypingFixture.h"

#include "browser/MacroTree.h"
#include "editing/UndoHistory.h"
#include "ui/CreateItemDialog.h"
#include "ui/MainWindow.h"
#include "ui/SidePane.h"
#include "ui/TreeActions.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace
{

using Choice = Dialogs::SaveChoice;

// A way of leaving the item whose fields hold unsaved typing, and how to see that the side went on.
struct LeaveWay {
    const char* name;
    bool right;       // the side typed into
    int typedRow;     // the row typed into, after openRow opened
    int openRow = -1; // a submenu opened first
    // Does the leaving itself, after the typing is in place and the answer is queued.
    std::function<void(TypingFixture& t, MainWindow& w, MacroTree* tree)> leave;
    // Tells whether the window went on to where the leaving led; the test expects true for Save
    // and DontSave and false for Cancel.
    std::function<bool(MainWindow& w, MacroTree* tree)> wentOn;
};

// One test parameter: a way of leaving paired with the answer given to the question.
struct LeaveCase {
    LeaveWay way;
    Choice choice;
};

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

// Lets gtest print a LeaveCase in failure output by name, e.g. "Revert_Cancel", instead of as raw
// bytes.
void PrintTo(const LeaveCase& c, std::ostream* os)
{
    *os << c.way.name << "_" << choiceName(c.choice);
}

// Rows: 0 A, 1 B, 2 Menu, 3 C; with Menu open 2 Menu, 3 x, 4 y, 5 C.
const LeaveWay leaveWays[] = {
    {"AnotherRowByKey", false, 0, -1,
     [](TypingFixture&, MainWindow&, MacroTree* tree) { QTest::keyClick(tree, Qt::Key_Down); },
     [](MainWindow& w, MacroTree* tree) {
         // With row 0 selected, Down moves the selection to row 1, which per the row map is B.
         return tree->selectionIndex() == 1 && w.leftPane().nameField()->text() == QStringLiteral("B");
     }},
    {"AnotherRowByClick", true, 0, -1,
     [](TypingFixture&, MainWindow&, MacroTree* tree) {
         // Mouse events go to the viewport, so the click lands at the centre of row 3's rectangle
         // there.
         QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                           tree->visualItemRect(tree->topLevelItem(3)).center());
     },
     [](MainWindow& w, MacroTree* tree) {
         // Menu is closed, so row 3 is C.
         return tree->selectionIndex() == 3 && w.rightPane().nameField()->text() == QStringLiteral("C");
     }},
    {"ClosingTheSubmenuAroundIt", false, 3, 2,
     [](TypingFixture&, MainWindow&, MacroTree* tree) { tree->topLevelItem(2)->setExpanded(false); },
     [](MainWindow& w, MacroTree* tree) {
         // Here the typed row 3 is x inside Menu, so going on means Menu is closed and its own row
         // is shown.
         return !tree->treeRow(2).isOpen && w.leftPane().nameField()->text() == QStringLiteral("Menu");
     }},
    {"AnotherSource", true, 1, -1,
     [](TypingFixture&, MainWindow& w, MacroTree*) { WindowHarness::pick(w.sourceChooser(), 3); },
     [](MainWindow& w, MacroTree* tree) {
         // Source index 3 leaves the right tree with no rows.
         return w.sourceChooser()->currentIndex() == 3 && tree->rowCount() == 0;
     }},
    {"AnotherInstalledFile", false, 1, -1,
     [](TypingFixture&, MainWindow& w, MacroTree*) {
         WindowHarness::pick(w.installedChooser(),
                             w.installedChooser()->findText(QStringLiteral("Macros_Context")));
     },
     [](MainWindow& w, MacroTree* tree) {
         return w.installedName() == QStringLiteral("Macros_Context") &&
                tree->rowText(0) == QStringLiteral("Context macro");
     }},
    {"Revert", false, 1, -1, [](TypingFixture&, MainWindow& w, MacroTree*) { w.revertButton()->click(); },
     [](MainWindow& w, MacroTree* tree) {
         // The reverted file has four rows, and the typed text is gone from the fields.
         return tree->rowCount() == 4 &&
                w.leftPane().contentField()->toPlainText() != QStringLiteral("typed");
     }},
    {"ClosingTheWindow", true, 1, -1, [](TypingFixture&, MainWindow& w, MacroTree*) { w.close(); },
     [](MainWindow& w, MacroTree*) { return !w.isVisible(); }},
};

// Yields seven ways times three answers, 21 cases, each way with Save, DontSave and Cancel in that
// order.
std::vector<LeaveCase> leaveCases()
{
    std::vector<LeaveCase> cases;
    for (const LeaveWay& way : leaveWays)
        for (Choice choice : {Choice::Save, Choice::DontSave, Choice::Cancel})
            cases.push_back({way, choice});
    return cases;
}

class UnsavedTyping : public TypingFixture, public ::testing::WithParamInterface<LeaveCase>
{
};

class TypingRules : public TypingFixture
{
};

} // namespace

TEST_P(UnsavedTyping, LeavingAsksAndDoesWhatTheAnswerSays)
{
    const LeaveWay& way = GetParam().way;
    const Choice choice = GetParam().choice;
    // way.right picks the right tree when true, otherwise the left.
    MacroTree* t = tree(way.right);
    // The submenu is opened before typing, so typedRow counts the rows shown after it opened.
    if (way.openRow >= 0)
        t->setRowExpanded(way.openRow, true);
    typeInto(way.right, way.typedRow, QStringLiteral("typed"));
    // These values are taken before leaving so that Cancel can be checked against them.
    const QString typedPath = t->treeRow(way.typedRow).path;
    const QString typedName = t->rowText(way.typedRow);
    const QString otherSource = w->sourceChooser()->currentText();
    const QString installed = w->installedChooser()->currentText();
    const QByteArray before = TestSandbox::readFile(pathOf(way.right));
    // Baseline for telling whether the leaving ran plister again.
    const int runs = plisterRuns();
    h->sandbox.dialogs.saveChoices << choice;

    way.leave(*this, *w, t);
    settle();

    EXPECT_EQ(h->sandbox.dialogs.saveQuestions,
              QStringList{QStringLiteral("Save changes to \u201C") + typedName + QStringLiteral("\u201D?")});
    // Only Save runs plister; the other answers change no file.
    EXPECT_EQ(plisterRuns() > runs, choice == Choice::Save);
    if (choice != Choice::Save) {
        EXPECT_EQ(TestSandbox::readFile(pathOf(way.right)), before);
    } else if (QString(way.name) != QStringLiteral("Revert")) {
        // Inside an opened submenu the item's place is its row minus the submenu's row minus one;
        // e.g. typedRow 3 and openRow 2 give {2, 0}, the first child x.
        EXPECT_EQ(contentAt(way.right, way.openRow >= 0
                                           ? QList<int>{way.openRow, way.typedRow - way.openRow - 1}
                                           : QList<int>{way.typedRow}),
                  QStringLiteral("typed"));
    }
    EXPECT_EQ(way.wentOn(*w, t), choice != Choice::Cancel);
    if (choice == Choice::Cancel) {
        // Everything as it was: the typed text, the row it belongs to, the choosers.
        EXPECT_EQ(pane(way.right).contentField()->toPlainText(), QStringLiteral("typed"));
        EXPECT_EQ(pane(way.right).nameField()->text(), typedName);
        EXPECT_TRUE(pane(way.right).hasUnsavedTyping());
        EXPECT_FALSE(pane(way.right).saveButton()->isHidden());
        // Cancel keeps the selection on the typed row, still at the same file path.
        EXPECT_EQ(t->selectionIndex(), way.typedRow);
        EXPECT_EQ(t->treeRow(way.typedRow).path, typedPath);
        EXPECT_EQ(w->sourceChooser()->currentText(), otherSource);
        EXPECT_EQ(w->installedChooser()->currentText(), installed);
        EXPECT_TRUE(w->isVisible());
    }
    // Revert reports; nothing else is said.
    h->sandbox.dialogs.messages.removeAll(QStringLiteral("Reversion successful"));
    // On failure the stray messages are printed joined by '|'.
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
}

// Test names read like "AnotherRowByKey_Save".
INSTANTIATE_TEST_SUITE_P(Ways, UnsavedTyping, ::testing::ValuesIn(leaveCases()), [](const auto& info) {
    return std::string(info.param.way.name) + "_" + choiceName(info.param.choice);
});

// Moves through rows, another installed file and another source, then closes, all without typing:
// no question is asked.
TEST_F(TypingRules, LeavingWithoutTypingAsksNothing)
{
    tree(false)->setSelectionIndex(0);
    QTest::keyClick(tree(false), Qt::Key_Down);
    WindowHarness::pick(w->installedChooser(),
                        w->installedChooser()->findText(QStringLiteral("Macros_Context")));
    tree(true)->setSelectionIndex(1);
    WindowHarness::pick(w->sourceChooser(), 3);
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(h->sandbox.dialogs.saveQuestions.isEmpty());
}

// A Save that plister refuses keeps the typed text where it was, whether it was pressed or answered.
TEST_F(TypingRules, ARefusedSaveKeepsTheTypedText)
{
    // Every plister run from here on is refused, so neither kind of Save can write the file.
    h->sandbox.runner.script(h->plisterPath(), 1, QStringLiteral("plister: refused"));
    const QByteArray before = TestSandbox::readFile(leftPath);
    // The same typing is tried twice: first with the Save button, then with Save answered to the
    // question Down raises.
    for (bool byQuestion : {false, true}) {
        SCOPED_TRACE(byQuestion ? "answered Save" : "pressed Save");
        // Cleared each round so that exactly one refusal message is counted per round.
        h->sandbox.dialogs.messages.clear();
        typeInto(false, 1, QStringLiteral("kept"));
        if (byQuestion) {
            h->sandbox.dialogs.saveChoices << Dialogs::SaveChoice::Save;
            QTest::keyClick(tree(false), Qt::Key_Down);
            settle();
        } else {
            w->leftPane().saveButton()->click();
        }
        // Exactly one message, the refusal; the file keeps its bytes and the typing stays on row
        // B.
        EXPECT_EQ(h->sandbox.dialogs.messages.size(), 1);
        EXPECT_EQ(TestSandbox::readFile(leftPath), before);
        EXPECT_EQ(w->leftPane().contentField()->toPlainText(), QStringLiteral("kept"));
        EXPECT_EQ(w->leftPane().nameField()->text(), QStringLiteral("B"));
        EXPECT_TRUE(w->leftPane().hasUnsavedTyping());
        EXPECT_EQ(tree(false)->selectionIndex(), 1);
        EXPECT_FALSE(w->leftPane().saveButton()->isHidden());
    }
    // The window does not close on text that could not be saved.
    h->sandbox.dialogs.saveChoices << Dialogs::SaveChoice::Save;
    // The close is answered with Save, the save is refused, so close returns false and the text
    // stays.
    EXPECT_FALSE(w->close());
    EXPECT_EQ(w->leftPane().contentField()->toPlainText(), QStringLiteral("kept"));
}

// Delete, Cut and Create change the file and then empty the fields: with typing in them they ask first. Save
// keeps the typing in the file (after Delete, Undo brings the item back with it), Don't Save drops it, and
// Cancel does nothing at all.
class TypingBeforeAChange : public TypingFixture,
                            public ::testing::WithParamInterface<std::tuple<int, Choice>>
{
};

TEST_P(TypingBeforeAChange, AsksAndDoesWhatTheAnswerSays)
{
    // The index picks the change: 0 Delete, 1 Cut, 2 Create.
    const int way = std::get<0>(GetParam()); // 0 Delete, 1 Cut, 2 Create
    const Choice choice = std::get<1>(GetParam());
    const QString clipboard = QStringLiteral("clipboard before");
    // A known clipboard text shows whether Cut went ahead despite a Cancel.
    QApplication::clipboard()->setText(clipboard);
    typeInto(false, 1, QStringLiteral("typed"));
    const QByteArray before = TestSandbox::readFile(leftPath);
    h->sandbox.dialogs.saveChoices << choice;
    // The create dialog is answered in code: it gets the name "New one" and OK is clicked.
    w->setCreateDialogRunner([](CreateItemDialog& dialog) {
        dialog.nameField->setText(QStringLiteral("New one"));
        dialog.okButton->click();
    });

    if (way == 0)
        w->leftPane().deleteButton()->click();
    else if (way == 1)
        w->treeActions().cut(w->leftPane());
    else
        w->leftPane().createButton()->click();
    settle();

    EXPECT_EQ(h->sandbox.dialogs.saveQuestions,
              QStringList{QStringLiteral("Save changes to \u201CB\u201D?")});
    const QStringList names = WindowHarness::namesAt(leftPath);
    // Cancel must leave everything, clipboard included, so the remaining checks do not apply.
    if (choice == Choice::Cancel) {
        EXPECT_EQ(TestSandbox::readFile(leftPath), before);
        EXPECT_EQ(w->leftPane().contentField()->toPlainText(), QStringLiteral("typed"));
        EXPECT_TRUE(w->leftPane().hasUnsavedTyping());
        EXPECT_EQ(QApplication::clipboard()->text(), clipboard);
        return;
    }
    // Delete and Cut remove B from the file; only Create keeps it and adds "New one".
    EXPECT_EQ(names.contains(QStringLiteral("B")), way == 2) << names.join('|').toStdString();
    EXPECT_EQ(names.contains(QStringLiteral("New one")), way == 2) << names.join('|').toStdString();
    EXPECT_FALSE(w->leftPane().hasUnsavedTyping());
    // Undoing Delete or Cut puts B back at row 1, so its content shows whether the typing was
    // saved first.
    if (way != 2) {
        ASSERT_TRUE(w->history().undo());
        settle();
    }
    // "b" is B's content before the typing.
    EXPECT_EQ(contentAt(false, {1}), choice == Choice::Save ? QStringLiteral("typed") : QStringLiteral("b"));
}

// Turns a parameter into a test name, e.g. (1, Cancel) gives "Cut_Cancel".
std::string changeCaseName(const ::testing::TestParamInfo<std::tuple<int, Choice>>& info)
{
    const char* const ways[] = {"Delete", "Cut", "Create"};
    return std::string(ways[std::get<0>(info.param)]) + "_" + choiceName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Ways, TypingBeforeAChange,
                         ::testing::Combine(::testing::Values(0, 1, 2),
                                            ::testing::Values(Choice::Save, Choice::DontSave,
                                                              Choice::Cancel)),
                         changeCaseName);
