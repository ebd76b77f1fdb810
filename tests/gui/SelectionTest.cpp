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
    Selection() : h(W::Options{true, true, true, true}, leftFile())
    {
        TestSandbox::writeFile(h.bundleFolder() + QStringLiteral("/Macros_latex.plist"),
                               W::plist({W::macro(QStringLiteral("Other"), QStringLiteral("o")),
                                         W::submenu(QStringLiteral("Folder"), {}),
                                         W::macro(QStringLiteral("Same"), QStringLiteral("right body"))}));
        h.window->rightPane().tree()->load();
    }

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

    void setAllEnabled(bool enabled)
    {
        for (QWidget* widget : {static_cast<QWidget*>(w().leftPane().contentLabel()),
                                static_cast<QWidget*>(w().leftPane().contentField()),
                                static_cast<QWidget*>(w().rightPane().contentLabel()),
                                static_cast<QWidget*>(w().rightPane().contentField())})
            widget->setEnabled(enabled);
    }

    MainWindow& w() { return *h.window; }

    WindowHarness h;
};

} // namespace

TEST_F(Selection, ClickShowsTheItemAndEnablesOnlyItsSidesContent)
{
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
        setAllEnabled(!c.enabled);
        MacroTree* b = c.side == 1 ? w().leftPane().tree() : w().rightPane().tree();
        b->showDetails(c.row);
        QLineEdit* name = c.side == 1 ? w().leftPane().nameField() : w().rightPane().nameField();
        QPlainTextEdit* content =
            c.side == 1 ? w().leftPane().contentField() : w().rightPane().contentField();
        QLabel* label = c.side == 1 ? w().leftPane().contentLabel() : w().rightPane().contentLabel();
        QWidget* otherContent = c.side == 1 ? static_cast<QWidget*>(w().rightPane().contentField())
                                            : w().leftPane().contentField();
        QWidget* otherLabel = c.side == 1 ? static_cast<QWidget*>(w().rightPane().contentLabel())
                                          : w().leftPane().contentLabel();
        EXPECT_EQ(name->text(), QString::fromLatin1(c.name));
        EXPECT_EQ(content->toPlainText(), QString::fromLatin1(c.content));
        EXPECT_EQ(content->isEnabled(), c.enabled);
        EXPECT_EQ(label->isEnabled(), c.enabled);
        EXPECT_EQ(otherContent->isEnabled(), !c.enabled);
        EXPECT_EQ(otherLabel->isEnabled(), !c.enabled);
        // Filling the fields is the program's doing, not an edit.
        EXPECT_FALSE(w().fieldGuard().isActive());
        EXPECT_FALSE(w().rightPane().editPending());
        EXPECT_TRUE(w().leftPane().saveButton()->isHidden());
        EXPECT_TRUE(w().rightPane().saveButton()->isHidden());
    }
}

TEST_F(Selection, ClickOutsideTheRowsChangesNothing)
{
    w().leftPane().tree()->showDetails(1);
    w().rightPane().tree()->showDetails(0);
    for (int r : {-1, w().leftPane().tree()->rowCount(), w().leftPane().tree()->rowCount() + 5}) {
        SCOPED_TRACE(r);
        w().leftPane().tree()->showDetails(r);
        w().rightPane().tree()->showDetails(r == -1 ? -1 : w().rightPane().tree()->rowCount());
        EXPECT_EQ(w().leftPane().nameField()->text(), QStringLiteral("Menu"));
        EXPECT_FALSE(w().leftPane().contentField()->isEnabled());
        EXPECT_FALSE(w().leftPane().contentLabel()->isEnabled());
        EXPECT_EQ(w().rightPane().nameField()->text(), QStringLiteral("Other"));
        EXPECT_EQ(w().rightPane().contentField()->toPlainText(), QStringLiteral("o"));
        EXPECT_TRUE(w().rightPane().contentField()->isEnabled());
    }
}

TEST_F(Selection, EqualNamesShowCompareAtOnce)
{
    w().leftPane().tree()->showDetails(0);
    EXPECT_TRUE(w().compareButton()->isHidden());
    w().rightPane().tree()->showDetails(2);
    EXPECT_FALSE(w().compareButton()->isHidden());
    w().rightPane().tree()->showDetails(0);
    EXPECT_TRUE(w().compareButton()->isHidden());
}

TEST_F(Selection, MousePressOnARowShowsItAndSelectsIt)
{
    MacroTree& b = *w().leftPane().tree();
    const QPoint at = b.visualItemRect(b.topLevelItem(1)).center();
    QTest::mouseClick(b.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(w().leftPane().nameField()->text(), QStringLiteral("Menu"));
    EXPECT_FALSE(w().leftPane().contentField()->isEnabled());
    EXPECT_TRUE(b.isRowSelected(1));
    EXPECT_EQ(b.selectionIndex(), 1);
    EXPECT_FALSE(w().leftPane().deleteButton()->isHidden());

    MacroTree& right = *w().rightPane().tree();
    QTest::mouseClick(right.viewport(), Qt::LeftButton, {},
                      right.visualItemRect(right.topLevelItem(2)).center());
    EXPECT_EQ(w().rightPane().nameField()->text(), QStringLiteral("Same"));
    EXPECT_EQ(w().rightPane().contentField()->toPlainText(), QStringLiteral("right body"));
    EXPECT_FALSE(w().leftPane().contentField()->isEnabled());
    EXPECT_TRUE(right.isRowSelected(2));
}
