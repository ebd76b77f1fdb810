#include "UndoRedoFixture.h"

#include "browser/MacroTree.h"
#include "browser/RowIdentity.h"
#include "editing/UndoHistory.h"
#include "ui/CreateItemDialog.h"
#include "ui/MainWindow.h"
#include "ui/MenuBar.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace
{

using W = WindowHarness;

// The bytes of the file at path, or none when there is no such file.
std::optional<QByteArray> contentOf(const QString& path)
{
    if (!QFile::exists(path))
        return std::nullopt;
    return TestSandbox::readFile(path);
}

// The texts of the rows the tree shows, open submenus' rows included.
QStringList rowTexts(const MacroTree* tree)
{
    QStringList texts;
    for (int i = 0; i < tree->rowCount(); ++i)
        texts << tree->rowText(i);
    return texts;
}

std::string shown(const std::optional<QByteArray>& bytes)
{
    return bytes ? bytes->toStdString() : std::string("(no file)");
}

// One kind of change to a file: what the user does, the file it changes and the step's name.
struct StepCase {
    const char* name;
    enum File { Left, Right, New } file;
    QString label;
    QStringList messages; // what the change itself shows
    std::function<void(UndoRedo&)> act;
};

void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

class UndoRedoStep : public UndoRedo, public ::testing::WithParamInterface<StepCase>
{
};

const StepCase stepCases[] = {
    {"DropOfTwoRows",
     StepCase::Left,
     QStringLiteral("Copy 2 items to Macros_LaTeX"),
     {},
     [](UndoRedo& t) {
         t.select(t.w->rightPane().tree(), {0, 1});
         t.dragAndDrop(t.w->rightPane().tree(), t.w->leftPane().tree());
     }},
    {"DropIntoANewFile",
     StepCase::New,
     QStringLiteral("Copy 2 items to New macros"),
     {},
     [](UndoRedo& t) {
         WindowHarness::pick(t.w->sourceChooser(), 3); // "Empty plist"
         t.h->sandbox.dialogs.saveAnswers << t.newPath;
         t.select(t.w->leftPane().tree(), {0, 2});
         t.dragAndDrop(t.w->leftPane().tree(), t.w->rightPane().tree());
     }},
    {"DeleteOfOneRow",
     StepCase::Left,
     QStringLiteral("Delete \u201Cy\u201D"),
     {},
     [](UndoRedo& t) { t.deleteRows(t.w->leftPane(), {4}); }},
    {"DeleteOfTwoRows",
     StepCase::Right,
     QStringLiteral("Delete 2 items"),
     {},
     [](UndoRedo& t) {
         t.deleteRows(t.w->rightPane(), {5, 6});
     }},
    {"MoveOfOneRow",
     StepCase::Left,
     QStringLiteral("Move \u201Cy\u201D"),
     {},
     [](UndoRedo& t) {
         t.select(t.w->leftPane().tree(), {4});
         emit t.w->leftPane().tree()->rearrangeRequested(3); // above x, first in Menu
     }},
    {"MoveOfTwoRows",
     StepCase::Right,
     QStringLiteral("Move 2 items"),
     {},
     [](UndoRedo& t) {
         t.select(t.w->rightPane().tree(), {5, 6});
         emit t.w->rightPane().tree()->rearrangeRequested(3); // C and D to the top of Menu
     }},
    {"Save",
     StepCase::Right,
     QStringLiteral("Save \u201CWhy\u201D"),
     {},
     [](UndoRedo& t) {
         SidePane& pane = t.w->rightPane();
         t.select(pane.tree(), {4});
         pane.tree()->showDetails(4);
         pane.nameField()->setText(QStringLiteral("Why"));
         pane.contentField()->setPlainText(QStringLiteral("because"));
         pane.saveButton()->click();
     }},
    {"RenameOnTheLeft",
     StepCase::Left,
     QStringLiteral("Save \u201CAy\u201D"),
     {},
     [](UndoRedo& t) {
         SidePane& pane = t.w->leftPane();
         t.select(pane.tree(), {0});
         pane.tree()->showDetails(0);
         pane.nameField()->setText(QStringLiteral("Ay"));
         pane.saveButton()->click();
     }},
    {"SaveKey",
     StepCase::Left,
     QStringLiteral("Save \u201CB\u201D"),
     {},
     [](UndoRedo& t) {
         SidePane& pane = t.w->leftPane();
         // The focus on the tree first, as a click on the row gives it.
         t.focus(pane.tree());
         t.select(pane.tree(), {1});
         pane.tree()->showDetails(1);
         t.focus(pane.contentField());
         QTest::keyClicks(pane.contentField(), QStringLiteral("ee"));
         QTest::keySequence(pane.contentField(), QKeySequence(QKeySequence::Save));
     }},
    {"ReturnInTheNameField",
     StepCase::Right,
     QStringLiteral("Save \u201CCe\u201D"),
     {},
     [](UndoRedo& t) {
         SidePane& pane = t.w->rightPane();
         t.focus(pane.tree());
         t.select(pane.tree(), {5});
         pane.tree()->showDetails(5);
         t.focus(pane.nameField());
         pane.nameField()->end(false);
         QTest::keyClick(pane.nameField(), Qt::Key_E);
         QTest::keyClick(pane.nameField(), Qt::Key_Return);
     }},
    {"Create",
     StepCase::Left,
     QStringLiteral("Create \u201CFresh\u201D"),
     {},
     [](UndoRedo& t) {
         t.select(t.w->leftPane().tree(), {5});
         t.w->setCreateDialogRunner([](CreateItemDialog& dialog) {
             dialog.nameField->setText(QStringLiteral("Fresh"));
             dialog.okButton->click();
         });
         t.w->leftPane().createButton()->click();
     }},
    {"Revert",
     StepCase::Left,
     QStringLiteral("Revert"),
     {QStringLiteral("Reversion successful")},
     [](UndoRedo& t) {
         // Over the backup that start-up made.
         TestSandbox::writeFile(
             t.h->macrosFolder() + QStringLiteral("/Macros_latex_orig.plist"),
             W::plist({W::macro(QStringLiteral("Old"), QStringLiteral("o")),
                       W::macro(QStringLiteral("Older")),
                       W::submenu(QStringLiteral("Menu"), {W::macro(QStringLiteral("z"))})}));
         t.w->revertButton()->click();
     }},
};

} // namespace

// Each kind of change is one step: undo puts the file back byte for byte, redo makes the change again
// byte for byte, and the tree showing the file keeps its open submenu and its selection.
TEST_P(UndoRedoStep, UndoAndRedoRestoreTheBytesAndKeepTheView)
{
    const StepCase& c = GetParam();
    const QString path = c.file == StepCase::Left    ? leftPath
                         : c.file == StepCase::Right ? rightPath
                                                     : newPath;
    SidePane& pane = c.file == StepCase::Left ? w->leftPane() : w->rightPane();
    MacroTree* tree = pane.tree();
    // Menu is open before the change, except in the empty side that the new file fills.
    const bool menuShown = c.file != StepCase::New;
    if (menuShown)
        tree->setRowExpanded(2, true);

    const std::optional<QByteArray> before = contentOf(path);
    // The side that gets a new file shows nothing once the file is gone again.
    const QStringList rowsBefore = menuShown ? rowTexts(tree) : QStringList();
    EXPECT_EQ(before.has_value(), c.file != StepCase::New);
    EXPECT_FALSE(bar->EditUndo->isEnabled());
    c.act(*this);
    EXPECT_EQ(takeMessages(), c.messages);
    const std::optional<QByteArray> after = contentOf(path);
    ASSERT_TRUE(after);
    ASSERT_NE(after, before);

    // The view the undo must keep: Menu open (a reload after some changes closed it), a row selected.
    if (menuShown && !tree->treeRow(2).isOpen)
        tree->setRowExpanded(2, true);
    if (tree->selectionIndex() < 0)
        tree->setSelectionIndex(0);
    // The selection follows its item wherever undo and redo move it (RowIdentity); when the item is gone,
    // a row at its place stays selected. The fields show the selected row.
    const QStringList rowsAfter = rowTexts(tree);
    RowIdentity held;
    const auto noteSelection = [&] { held = RowIdentity::of(tree->rows(), tree->selectionIndex()); };
    noteSelection();
    const auto expectView = [&] {
        if (menuShown) {
            EXPECT_TRUE(tree->treeRow(2).isFolder && tree->treeRow(2).isOpen);
        }
        const int selected = tree->selectionIndex();
        ASSERT_GE(selected, 0);
        if (const int found = held.findIn(tree->rows()); found >= 0) {
            EXPECT_EQ(selected, found) << held.path().toStdString();
        }
        EXPECT_EQ(pane.nameField()->text(), tree->rows().itemAt(selected).name);
        noteSelection();
        EXPECT_TRUE(pane.saveButton()->isHidden());
    };

    bar->updateEditActions();
    EXPECT_EQ(w->history().undoPath(), path);
    EXPECT_TRUE(bar->EditUndo->isEnabled());
    EXPECT_EQ(bar->EditUndo->text(), QStringLiteral("&Undo ") + c.label);
    EXPECT_FALSE(bar->EditRedo->isEnabled());
    EXPECT_EQ(bar->EditRedo->text(), QStringLiteral("&Redo"));

    bar->EditUndo->trigger();
    EXPECT_EQ(takeMessages(), QStringList());
    EXPECT_EQ(contentOf(path), before) << shown(contentOf(path));
    EXPECT_EQ(rowTexts(tree), rowsBefore);
    if (before)
        expectView();
    EXPECT_FALSE(bar->EditUndo->isEnabled());
    EXPECT_TRUE(bar->EditRedo->isEnabled());
    EXPECT_EQ(bar->EditRedo->text(), QStringLiteral("&Redo ") + c.label);

    bar->EditRedo->trigger();
    EXPECT_EQ(takeMessages(), QStringList());
    EXPECT_EQ(contentOf(path), after) << shown(contentOf(path));
    if (before)
        expectView();
    EXPECT_EQ(rowTexts(tree), rowsAfter);
    EXPECT_EQ(bar->EditUndo->text(), QStringLiteral("&Undo ") + c.label);
    EXPECT_FALSE(bar->EditRedo->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Steps, UndoRedoStep, ::testing::ValuesIn(stepCases),
                         [](const auto& info) { return std::string(info.param.name); });
