/*
 * Checks that the name and content fields follow the tree's current row as it moves by clicks,
 * arrow, Home and End keys, type-ahead and modified clicks, on both sides. The file shared with
 * TypingFixture has rows A, B, Menu, C, and each macro's content is its name in lower case.
 * Further tests check that the expand arrow and selection changes made by the program leave the
 * fields where they are, and that Save writes the item the fields were filled from.
 */
#include "TypingFixture.h"

#include "browser/MacroTree.h"
#include "ui/MainWindow.h"
#include "ui/SidePane.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

using W = WindowHarness;

class FieldsFollowCurrent : public TypingFixture
{
protected:
    // Clicks the text of top-level row r of the side's tree.
    void click(bool right, int r, Qt::KeyboardModifiers modifiers = {})
    {
        MacroTree* t = tree(right);
        // The click goes to the centre of the row's rectangle, so it lands on the text and not on
        // the expand arrow.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, modifiers,
                          t->visualItemRect(t->topLevelItem(r)).center());
    }

    QString shownName(bool right) const { return pane(right).nameField()->text(); }
    QString shownContent(bool right) const { return pane(right).contentField()->toPlainText(); }
};

} // namespace

TEST_F(FieldsFollowCurrent, KeysAndTypeAheadMoveTheFieldsWithTheCurrentRow)
{
    // Rows: A, B, Menu, C.
    const struct {
        const char* name;
        int from;
        QList<int> keys;
        const char* text; // typed for type-ahead
        int row;
        const char* shown;
    } cases[] = {
        {"Down", 0, {Qt::Key_Down}, "", 1, "B"},
        {"DownTwice", 0, {Qt::Key_Down, Qt::Key_Down}, "", 2, "Menu"},
        {"Up", 3, {Qt::Key_Up}, "", 2, "Menu"},
        {"End", 0, {Qt::Key_End}, "", 3, "C"},
        {"Home", 3, {Qt::Key_Home}, "", 0, "A"},
        {"TypeAhead", 0, {}, "c", 3, "C"},
    };
    // Every case runs on the left side first, then on the right.
    for (bool right : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(right ? "right " : "left ") + c.name);
            // Clicking the start row first makes it current, so each case starts from a known row.
            click(right, c.from);
            ASSERT_EQ(shownName(right), tree(right)->rowText(c.from));
            for (int key : c.keys)
                QTest::keyClick(tree(right), Qt::Key(key));
            // Cases with empty text send no type-ahead.
            if (*c.text)
                QTest::keyClicks(tree(right), QString::fromLatin1(c.text));
            EXPECT_TRUE(tree(right)->isRowSelected(c.row));
            EXPECT_EQ(shownName(right), QString::fromLatin1(c.shown));
            EXPECT_EQ(pane(right).shownItem().path, tree(right)->treeRow(c.row).path);
            // Row 2 is the submenu Menu. Its content field is empty and disabled; every other row
            // shows its name in lower case.
            EXPECT_EQ(shownContent(right), c.row == 2 ? QString() : QString::fromLatin1(c.shown).toLower());
            EXPECT_EQ(pane(right).contentField()->isEnabled(), c.row != 2);
            // Type-ahead waits before it starts a new search; the next case starts afresh.
            QTest::qWait(QApplication::keyboardInputInterval() + 1);
        }
}

TEST_F(FieldsFollowCurrent, TheExpandArrowOpensASubmenuWithoutMovingTheFields)
{
    MacroTree* t = tree(false);
    click(false, 0);
    const QRect menu = t->visualItemRect(t->topLevelItem(2));
    // The expand arrow sits in the indentation to the left of the item's rectangle, so the click
    // goes half an indentation left of it, at the row's height.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                      QPoint(menu.left() - t->indentation() / 2, menu.center().y()));
    ASSERT_TRUE(t->treeRow(2).isOpen) << "the click missed the expand arrow";
    EXPECT_EQ(shownName(false), QStringLiteral("A"));
    EXPECT_EQ(shownContent(false), QStringLiteral("a"));
    EXPECT_EQ(t->selectionIndex(), 0);
}

TEST_F(FieldsFollowCurrent, WithSeveralRowsSelectedTheFieldsShowTheCurrentOne)
{
    MacroTree* t = tree(true);
    click(true, 0);
    // Shift+Down extends the selection to rows 0 and 1, and the fields follow the current row, B.
    QTest::keyClick(t, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_TRUE(t->isRowSelected(0));
    EXPECT_TRUE(t->isRowSelected(1));
    EXPECT_EQ(shownName(true), QStringLiteral("B"));
    // Ctrl+click adds row 3 to the selection and makes C current, so the fields show C.
    click(true, 3, Qt::ControlModifier);
    EXPECT_EQ(t->rows().selectedRows(), (QList<int>{0, 1, 3}));
    EXPECT_EQ(shownName(true), QStringLiteral("C"));
    EXPECT_EQ(shownContent(true), QStringLiteral("c"));
}

// Click a row, move down with the keys, type, Save: the row the fields show is the one written.
TEST_F(FieldsFollowCurrent, SaveWritesTheItemTheFieldsShowAfterTheKeysMovedThem)
{
    for (bool right : {false, true}) {
        SCOPED_TRACE(right ? "right" : "left");
        click(right, 0);
        QTest::keyClick(tree(right), Qt::Key_Down);
        pane(right).contentField()->setPlainText(QStringLiteral("typed for B"));
        ASSERT_FALSE(pane(right).saveButton()->isHidden());
        pane(right).saveButton()->click();
        // Names are unchanged, and only the content of row 1 (B) takes the typed text.
        EXPECT_EQ(W::namesAt(pathOf(right)), (QStringList{"A", "B", "Menu", "C"}));
        EXPECT_EQ(contentAt(right, {0}), QStringLiteral("a"));
        EXPECT_EQ(contentAt(right, {1}), QStringLiteral("typed for B"));
        EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty())
            << h->sandbox.dialogs.messages.join('|').toStdString();
    }
}

TEST_F(FieldsFollowCurrent, SaveWritesTheRowItWasFilledFromNotTheOneHighlightedLater)
{
    click(false, 0);
    pane(false).contentField()->setPlainText(QStringLiteral("typed for A"));
    // Another row highlighted by the program, without the fields following: Save still means A.
    tree(false)->topLevelItem(0)->setSelected(false);
    tree(false)->topLevelItem(3)->setSelected(true);
    pane(false).saveButton()->click();
    EXPECT_EQ(contentAt(false, {0}), QStringLiteral("typed for A"));
    EXPECT_EQ(contentAt(false, {3}), QStringLiteral("c"));
}

// The first report, on TeXShop's own LaTeX macros: "Insert Begin/End" clicked, Down twice.
TEST(FieldsFollowCurrentTeXShop, DownTwiceFromInsertBeginEndSavesInsertReference)
{
    SKIP_WITHOUT_TEXSHOP_FILES();
    // The fixture file is installed under the name the program uses for its LaTeX macros.
    QMap<QString, QByteArray> installed;
    installed.insert(QStringLiteral("Macros_LaTeX.plist"),
                     TestSandbox::readFile(TestSandbox::fixture(QStringLiteral("Macros_Latex.plist"))));
    WindowHarness h(WindowHarness::Options(), installed);
    // The tool file is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(h.plisterPath());
    ASSERT_TRUE(QFile::copy(QStringLiteral(BRANWICK_PLISTER_TOOL), h.plisterPath()));
    const QString path = h.macrosFolder() + QStringLiteral("/Macros_LaTeX.plist");
    SidePane& left = h.window->leftPane();
    MacroTree* t = left.tree();
    // This precondition pins the file's layout: row 9 must be "Insert Begin/End".
    ASSERT_EQ(t->rowText(9), QStringLiteral("Insert Begin/End"));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->topLevelItem(9)).center());
    // Two Downs from row 9 pass "Close Begin/End" at row 10 and stop on "Insert reference" at row
    // 11.
    QTest::keyClick(t, Qt::Key_Down);
    QTest::keyClick(t, Qt::Key_Down);
    EXPECT_EQ(left.nameField()->text(), QStringLiteral("Insert reference"));
    left.contentField()->setPlainText(QStringLiteral("\\ref{#SEL#}"));
    left.saveButton()->click();
    const QStringList names = W::namesAt(path);
    EXPECT_EQ(names.mid(9, 3), (QStringList{"Insert Begin/End", "Close Begin/End", "Insert reference"}));
    // Row "11" gets the typed content and row "9" keeps its own, so the save went to the row the
    // fields showed.
    EXPECT_EQ(t->rows().items().value(QStringLiteral("11")).content, QStringLiteral("\\ref{#SEL#}"));
    EXPECT_NE(t->rows().items().value(QStringLiteral("9")).content, QStringLiteral("\\ref{#SEL#}"));
}
