/*
 * Checks what showing a row puts in the window's fields, on a fixture with a small file on each
 * side. showDetails(row, side) takes side 1 for the left and 2 for the right; each test then reads
 * back the name and content fields, which content controls are enabled, and whether the Compare,
 * Save and Delete buttons are hidden. Rows outside the range must leave the fields as they were,
 * and a real mouse click must both show a row and select it.
 */
#include "WindowHarness.h"

#include "browser/MacroTree.h"
#include "ui/MainWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

using W = WindowHarness;

// Left: an item, a submenu, a separator with a stray content, an item without content.
// Right: an item, a submenu, and an item named as the left's first.
class Selection : public ::testing::Test
{
protected:
    // The harness installs the left file; the right file is written into the bundle folder
    // afterwards, so the right tree reloads to show it.
    Selection() : h(W::Options{true, true, true, true}, leftFile())
    {
        TestSandbox::writeFile(h.bundleFolder() + QStringLiteral("/Macros_latex.plist"),
                               W::plist({W::macro(QStringLiteral("Other"), QStringLiteral("o")),
                                         W::submenu(QStringLiteral("Folder"), {}),
                                         W::macro(QStringLiteral("Same"), QStringLiteral("right body"))}));
        h.window->rightTree->load();
    }

    // The Separator item holds content in the file; the tests expect that content not to be shown.
    static QMap<QString, QByteArray> leftFile()
    {
        QMap<QString, QByteArray> files;
        files.insert(QStringLiteral("Macros_LaTeX.plist"),
                     W::plist({W::macro(QStringLiteral("Same"), QStringLiteral("left body")),
                               W::submenu(QStringLiteral("Menu"), {W::macro(QStringLiteral("Inner"))}),
                               W::macro(QStringLiteral("Separator"), QStringLiteral("stray")),
                               W::macro(QStringLiteral("Empty"))}));
        return files;
    }

    // Each case sets the four content controls to the opposite of what it expects, so a match can
    // only come from showDetails itself.
    void setAllEnabled(bool enabled)
    {
        for (QWidget* widget :
             {static_cast<QWidget*>(w().leftContentLabel), static_cast<QWidget*>(w().leftContentField),
              static_cast<QWidget*>(w().rightContentLabel), static_cast<QWidget*>(w().rightContentField)})
            widget->setEnabled(enabled);
    }

    MainWindow& w() { return *h.window; }

    WindowHarness h;
};

} // namespace

TEST_F(Selection, ClickShowsTheItemAndEnablesOnlyItsSidesContent)
{
    // Submenus, Menu and Folder, disable their side's content; Separator shows no content though
    // its file holds some.
    const struct {
        int side;
        int row;
        const char* name;
        const char* content;
        bool enabled;
    } cases[] = {
        {1, 0, "Same", "left body", true}, {1, 1, "Menu", "", false},   {1, 2, "Separator", "", true},
        {1, 3, "Empty", "", true},         {2, 1, "Folder", "", false}, {2, 2, "Same", "right body", true},
        {2, 0, "Other", "o", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "side " << c.side << " row " << c.row);
        // Starts each case from the opposite state of the one it checks.
        setAllEnabled(!c.enabled);
        MacroTree* b = c.side == 1 ? w().leftTree : w().rightTree;
        b->showDetails(c.row, c.side);
        QLineEdit* name = c.side == 1 ? w().leftNameField : w().rightNameField;
        QPlainTextEdit* content = c.side == 1 ? w().leftContentField : w().rightContentField;
        QLabel* label = c.side == 1 ? w().leftContentLabel : w().rightContentLabel;
        // The other side's content controls must take the opposite state, since only the shown
        // row's side is enabled.
        QWidget* otherContent =
            c.side == 1 ? static_cast<QWidget*>(w().rightContentField) : w().leftContentField;
        QWidget* otherLabel =
            c.side == 1 ? static_cast<QWidget*>(w().rightContentLabel) : w().leftContentLabel;
        EXPECT_EQ(name->text(), QString::fromLatin1(c.name));
        EXPECT_EQ(content->toPlainText(), QString::fromLatin1(c.content));
        EXPECT_EQ(content->isEnabled(), c.enabled);
        EXPECT_EQ(label->isEnabled(), c.enabled);
        EXPECT_EQ(otherContent->isEnabled(), !c.enabled);
        EXPECT_EQ(otherLabel->isEnabled(), !c.enabled);
        // Filling the fields is the program's doing, not an edit.
        EXPECT_FALSE(w().fillingFields);
        EXPECT_FALSE(w().sourceEdited);
        EXPECT_TRUE(w().leftSaveButton->isHidden());
        EXPECT_TRUE(w().rightSaveButton->isHidden());
    }
}

TEST_F(Selection, ClickOutsideTheRowsChangesNothing)
{
    // Fixes a known state first: Menu on the left with its content disabled, Other on the right
    // with content o.
    w().leftTree->showDetails(1, 1);
    w().rightTree->showDetails(0, 2);
    // Rows -1, one past the end and five past the end must each leave both sides as they were.
    for (int r : {-1, w().leftTree->rowCount(), w().leftTree->rowCount() + 5}) {
        SCOPED_TRACE(r);
        w().leftTree->showDetails(r, 1);
        w().rightTree->showDetails(r == -1 ? -1 : w().rightTree->rowCount(), 2);
        EXPECT_EQ(w().leftNameField->text(), QStringLiteral("Menu"));
        EXPECT_FALSE(w().leftContentField->isEnabled());
        EXPECT_FALSE(w().leftContentLabel->isEnabled());
        EXPECT_EQ(w().rightNameField->text(), QStringLiteral("Other"));
        EXPECT_EQ(w().rightContentField->toPlainText(), QStringLiteral("o"));
        EXPECT_TRUE(w().rightContentField->isEnabled());
    }
}

// Compare shows only while both sides show items of the same name, here Same on the left and Same
// at right row 2.
TEST_F(Selection, EqualNamesShowCompareAtOnce)
{
    w().leftTree->showDetails(0, 1);
    EXPECT_TRUE(w().compareButton->isHidden());
    w().rightTree->showDetails(2, 2);
    EXPECT_FALSE(w().compareButton->isHidden());
    // Showing a differently named item on the right hides it again.
    w().rightTree->showDetails(0, 2);
    EXPECT_TRUE(w().compareButton->isHidden());
}

TEST_F(Selection, MousePressOnARowShowsItAndSelectsIt)
{
    MacroTree& b = *w().leftTree;
    // visualItemRect gives viewport coordinates, which is where the click is sent.
    const QPoint at = b.visualItemRect(b.topLevelItem(1)).center();
    QTest::mouseClick(b.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(w().leftNameField->text(), QStringLiteral("Menu"));
    EXPECT_FALSE(w().leftContentField->isEnabled());
    EXPECT_TRUE(b.isRowSelected(1));
    EXPECT_EQ(b.selectionIndex(), 1);
    // Selecting a row shows the Delete button.
    EXPECT_FALSE(w().leftDeleteButton->isHidden());

    MacroTree& right = *w().rightTree;
    QTest::mouseClick(right.viewport(), Qt::LeftButton, {},
                      right.visualItemRect(right.topLevelItem(2)).center());
    EXPECT_EQ(w().rightNameField->text(), QStringLiteral("Same"));
    EXPECT_EQ(w().rightContentField->toPlainText(), QStringLiteral("right body"));
    // Clicking on the right leaves the left side's disabled content as it was.
    EXPECT_FALSE(w().leftContentField->isEnabled());
    EXPECT_TRUE(right.isRowSelected(2));
}
