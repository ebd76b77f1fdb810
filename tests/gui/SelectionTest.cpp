#include "WindowHarness.h"

#include "browser/plistBrowser.h"
#include "ui/Window1.h"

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
        h.window->Listbox2->load();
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
        for (QWidget* widget : {static_cast<QWidget*>(w().StaticText4), static_cast<QWidget*>(w().TextArea1),
                                static_cast<QWidget*>(w().StaticText6), static_cast<QWidget*>(w().TextArea2)})
            widget->setEnabled(enabled);
    }

    Window1& w() { return *h.window; }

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
        plistBrowser* b = c.side == 1 ? w().Listbox1 : w().Listbox2;
        b->click(c.row, c.side);
        QLineEdit* name = c.side == 1 ? w().TextField1 : w().TextField2;
        QPlainTextEdit* content = c.side == 1 ? w().TextArea1 : w().TextArea2;
        QLabel* label = c.side == 1 ? w().StaticText4 : w().StaticText6;
        QWidget* otherContent = c.side == 1 ? static_cast<QWidget*>(w().TextArea2) : w().TextArea1;
        QWidget* otherLabel = c.side == 1 ? static_cast<QWidget*>(w().StaticText6) : w().StaticText4;
        EXPECT_EQ(name->text(), QString::fromLatin1(c.name));
        EXPECT_EQ(content->toPlainText(), QString::fromLatin1(c.content));
        EXPECT_EQ(content->isEnabled(), c.enabled);
        EXPECT_EQ(label->isEnabled(), c.enabled);
        EXPECT_EQ(otherContent->isEnabled(), !c.enabled);
        EXPECT_EQ(otherLabel->isEnabled(), !c.enabled);
        // Filling the fields is the program's doing, not an edit.
        EXPECT_FALSE(w().ignore);
        EXPECT_FALSE(w().source_changed);
        EXPECT_TRUE(w().PushButton5->isHidden());
        EXPECT_TRUE(w().PushButton6->isHidden());
    }
}

TEST_F(Selection, ClickOutsideTheRowsChangesNothing)
{
    w().Listbox1->click(1, 1);
    w().Listbox2->click(0, 2);
    for (int r : {-1, w().Listbox1->rowCount(), w().Listbox1->rowCount() + 5}) {
        SCOPED_TRACE(r);
        w().Listbox1->click(r, 1);
        w().Listbox2->click(r == -1 ? -1 : w().Listbox2->rowCount(), 2);
        EXPECT_EQ(w().TextField1->text(), QStringLiteral("Menu"));
        EXPECT_FALSE(w().TextArea1->isEnabled());
        EXPECT_FALSE(w().StaticText4->isEnabled());
        EXPECT_EQ(w().TextField2->text(), QStringLiteral("Other"));
        EXPECT_EQ(w().TextArea2->toPlainText(), QStringLiteral("o"));
        EXPECT_TRUE(w().TextArea2->isEnabled());
    }
}

TEST_F(Selection, EqualNamesShowCompareAtOnce)
{
    w().Listbox1->click(0, 1);
    EXPECT_TRUE(w().PushButton2->isHidden());
    w().Listbox2->click(2, 2);
    EXPECT_FALSE(w().PushButton2->isHidden());
    w().Listbox2->click(0, 2);
    EXPECT_TRUE(w().PushButton2->isHidden());
}

TEST_F(Selection, MousePressOnARowShowsItAndSelectsIt)
{
    plistBrowser& b = *w().Listbox1;
    const QPoint at = b.visualItemRect(b.topLevelItem(1)).center();
    QTest::mouseClick(b.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(w().TextField1->text(), QStringLiteral("Menu"));
    EXPECT_FALSE(w().TextArea1->isEnabled());
    EXPECT_TRUE(b.isRowSelected(1));
    EXPECT_EQ(b.selectionIndex(), 1);
    EXPECT_FALSE(w().PushButton4->isHidden());

    plistBrowser& right = *w().Listbox2;
    QTest::mouseClick(right.viewport(), Qt::LeftButton, {},
                      right.visualItemRect(right.topLevelItem(2)).center());
    EXPECT_EQ(w().TextField2->text(), QStringLiteral("Same"));
    EXPECT_EQ(w().TextArea2->toPlainText(), QStringLiteral("right body"));
    EXPECT_FALSE(w().TextArea1->isEnabled());
    EXPECT_TRUE(right.isRowSelected(2));
}
