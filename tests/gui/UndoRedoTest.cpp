#include "WindowHarness.h"

#include "app/AppContext.h"
#include "browser/MacroTree.h"
#include "editing/UndoHistory.h"
#include "ui/CreateItemDialog.h"
#include "ui/MainWindow.h"
#include "ui/MenuBar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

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

// A file of our own on each side: A, B, the submenu Menu (x, y) at row 2, C, D; this build's plister.
class UndoRedo : public ::testing::Test
{
public:
    static QByteArray startText()
    {
        return W::plist(
            {W::macro(QStringLiteral("A"), QStringLiteral("a")),
             W::macro(QStringLiteral("B"), QStringLiteral("b")),
             W::submenu(QStringLiteral("Menu"), {W::macro(QStringLiteral("x"), QStringLiteral("1")),
                                                 W::macro(QStringLiteral("y"), QStringLiteral("2"))}),
             W::macro(QStringLiteral("C"), QStringLiteral("c")),
             W::macro(QStringLiteral("D"), QStringLiteral("d"))});
    }

    void SetUp() override
    {
        h = std::make_unique<W>(W::Options(), QMap<QString, QByteArray>{{"Macros_LaTeX.plist", startText()}});
        w = h->window.get();
        bar = w->menus();
        QFile::remove(AppContext::plisterPath);
        ASSERT_TRUE(QFile::copy(QStringLiteral(BRANWICK_PLISTER_TOOL), AppContext::plisterPath));
        leftPath = h->macrosFolder() + QStringLiteral("/Macros_LaTeX.plist");
        rightPath = h->path(QStringLiteral("Documents/Source.plist"));
        newPath = h->path(QStringLiteral("Documents/New macros.plist"));
        TestSandbox::writeFile(rightPath, startText());
        h->sandbox.dialogs.openAnswers << rightPath;
        w->sourceChooser()->setCurrentIndex(4); // "Other plist"
        ASSERT_EQ(w->leftPane().tree()->file().path(), leftPath);
        ASSERT_EQ(w->rightPane().tree()->file().path(), rightPath);
    }

    static void select(MacroTree* tree, const QList<int>& rows)
    {
        tree->clearSelection();
        QTreeWidgetItemIterator it(tree);
        for (int i = 0; *it; ++it, ++i)
            (*it)->setSelected(rows.contains(i));
    }

    // Drags the selected rows of from and drops them on to, as Qt delivers the drop.
    static void dragAndDrop(MacroTree* from, MacroTree* to)
    {
        std::unique_ptr<QMimeData> data(from->selectionMimeData());
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(to->viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(to->viewport(), &drop);
    }

    void deleteRows(SidePane& pane, const QList<int>& rows)
    {
        select(pane.tree(), rows);
        pane.deleteButton()->click();
    }

    // Gives field the keyboard focus in the active window, as a click on it would.
    void focus(QWidget* field)
    {
        QApplication::setActiveWindow(w);
        field->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }

    QStringList takeMessages() { return std::exchange(h->sandbox.dialogs.messages, {}); }

    std::unique_ptr<W> h;
    MainWindow* w = nullptr;
    MenuBar* bar = nullptr;
    QString leftPath, rightPath, newPath;
};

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
         t.w->sourceChooser()->setCurrentIndex(3); // "Empty plist"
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
    const int selected = tree->selectionIndex();
    const QStringList rowsAfter = rowTexts(tree);
    const auto expectView = [&] {
        if (menuShown) {
            EXPECT_TRUE(tree->treeRow(2).isFolder && tree->treeRow(2).isOpen);
        }
        EXPECT_EQ(tree->selectionIndex(), selected);
        if (selected >= 0 && selected < tree->rowCount()) {
            EXPECT_EQ(pane.nameField()->text(), tree->rows().itemAt(selected).name);
        }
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

TEST_F(UndoRedo, TextUndoInAFocusedFieldStaysWithTheTextUntilItHasNone)
{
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
    EXPECT_EQ(bar->EditUndo->text(), QStringLiteral("&Undo"));

    // The keys undo and redo the typing; the file stays as the delete left it.
    QTest::keySequence(area, QKeySequence::Undo);
    EXPECT_EQ(area->toPlainText(), QStringLiteral("a"));
    EXPECT_EQ(TestSandbox::readFile(leftPath), deleted);
    EXPECT_EQ(bar->EditRedo->text(), QStringLiteral("&Redo"));
    QTest::keySequence(area, QKeySequence::Redo);
    EXPECT_EQ(area->toPlainText(), QStringLiteral("axyz"));
    QTest::keySequence(area, QKeySequence::Undo);
    EXPECT_EQ(TestSandbox::readFile(leftPath), deleted);

    // With no typing left to undo, the same key undoes the delete and the field shows the file again.
    EXPECT_EQ(bar->EditUndo->text(), QStringLiteral("&Undo Delete \u201CD\u201D"));
    QTest::keySequence(area, QKeySequence::Undo);
    EXPECT_EQ(TestSandbox::readFile(leftPath), startText());
    EXPECT_EQ(w->leftPane().tree()->rowCount(), 5);
    EXPECT_EQ(area->toPlainText(), QStringLiteral("a"));
    QTest::keySequence(area, QKeySequence::Redo);
    EXPECT_EQ(TestSandbox::readFile(leftPath), deleted);
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty()) << h->sandbox.dialogs.messages.join('|').toStdString();
}

TEST_F(UndoRedo, TheUndoKeyOutsideTextFieldsUndoesTheFileStep)
{
    deleteRows(w->rightPane(), {0});
    focus(w->rightPane().tree());
    QTest::keySequence(w->rightPane().tree(), QKeySequence::Undo);
    EXPECT_EQ(TestSandbox::readFile(rightPath), startText());
    EXPECT_EQ(w->rightPane().tree()->rowText(0), QStringLiteral("A"));
}

TEST_F(UndoRedo, AnOutsideChangeIsNeverOverwritten)
{
    deleteRows(w->leftPane(), {4});
    const QByteArray outside = startText().replace("<string>a</string>", "<string>typed in TeXShop</string>");
    TestSandbox::writeFile(leftPath, outside);
    const int rows = w->leftPane().tree()->rowCount();

    bar->EditUndo->trigger();
    const QStringList messages = takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QDir::toNativeSeparators(leftPath)))
        << messages.first().toStdString();
    EXPECT_TRUE(messages.first().contains(QStringLiteral("changed by another program")));
    EXPECT_EQ(TestSandbox::readFile(leftPath), outside);
    EXPECT_EQ(w->leftPane().tree()->rowCount(), rows);
    // The step stays, to be undone once the file is as the delete left it.
    EXPECT_EQ(bar->EditUndo->text(), QStringLiteral("&Undo Delete \u201CD\u201D"));
    EXPECT_FALSE(bar->EditRedo->isEnabled());

    // The same for a redo.
    TestSandbox::writeFile(leftPath, startText().replace("<string>D</string>", "<string>D2</string>"));
    w->leftPane().tree()->load();
    deleteRows(w->leftPane(), {0});
    bar->EditUndo->trigger();
    ASSERT_EQ(takeMessages(), QStringList());
    TestSandbox::writeFile(leftPath, outside);
    bar->EditRedo->trigger();
    EXPECT_EQ(takeMessages().size(), 1);
    EXPECT_EQ(TestSandbox::readFile(leftPath), outside);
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
    EXPECT_EQ(bar->EditUndo->text(), QStringLiteral("&Undo Delete \u201CBold && Italic\u201D"));

    bar->EditUndo->trigger();
    EXPECT_EQ(bar->EditRedo->text(), QStringLiteral("&Redo Delete \u201CBold && Italic\u201D"));
    deleteRows(w->leftPane(), {1});
    EXPECT_EQ(bar->EditUndo->text(), QStringLiteral("&Undo Delete \u201CPlain\u201D"));
    EXPECT_FALSE(bar->EditRedo->isEnabled());
    EXPECT_EQ(bar->EditRedo->text(), QStringLiteral("&Redo"));
}
