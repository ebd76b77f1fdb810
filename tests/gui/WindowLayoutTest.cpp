/*
 * Checks the main window as it first opens. A table gives each named control its expected place in
 * the central widget, its caption, its tooltip and whether it is shown. The first test looks each
 * control up by object name and compares these, allowing a few pixels of slack on every edge. The
 * second test splits the static instructions text at carriage returns and checks its three
 * bulleted paragraphs. The helpers turn a widget into text and geometry that can be compared with
 * a row.
 */
#include "WindowHarness.h"

#include "browser/MacroTree.h"
#include "ui/MainWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

// One row of the expected layout. rect is x, y, width and height relative to the central widget.
// shown is compared with !isHidden(), which reflects only the widget's own hidden flag, so the
// row's check does not depend on whether the window is on screen.
struct ControlCase {
    const char* name;
    QRect rect;
    const char* text; // caption or initial text; nullptr where the control has none
    // Compared exactly; an empty string means the control must have no tooltip at all.
    const char* toolTip;
    bool shown;
};

// Positions are in the 940 x 587 content area.
const ControlCase controls[] = {
    {"leftTree", {6, 33, 195, 419}, nullptr, "", true},
    {"leftNameLabel", {210, 33, 37, 20}, "Name", "", true},
    {"leftTitleLabel", {6, 1, 78, 20}, "Inst macros", "", true},
    {"rightTitleLabel", {480, 1, 84, 20}, "New macros", "", true},
    {"leftNameField", {210, 56, 223, 22}, "", "", true},
    {"leftShortcutField",
     {252, 31, 116, 22},
     nullptr,
     "Press the keys of the macro's shortcut; Backspace clears it",
     true},
    {"leftContentLabel", {210, 82, 118, 20}, "Content--editable", "", true},
    {"leftContentField", {208, 106, 245, 346}, nullptr, "", true},
    {"rightTree", {480, 33, 203, 422}, nullptr, "", true},
    {"rightNameLabel", {688, 33, 37, 20}, "Name", "", true},
    {"rightNameField", {690, 56, 223, 22}, "", "", true},
    {"rightShortcutField",
     {730, 31, 118, 22},
     nullptr,
     "Press the keys of the macro's shortcut; Backspace clears it",
     true},
    {"rightContentField", {688, 104, 245, 348}, nullptr, "", true},
    {"rightContentLabel", {688, 81, 127, 20}, "Content", "", true},
    {"sourceChooser", {741, 2, 192, 20}, nullptr, "", true},
    {"sourceLabel", {689, 1, 52, 20}, "Source:", "", true},
    {"instructionsLabel", {8, 488, 923, 93}, nullptr, "", true},
    {"revertButton", {6, 457, 61, 20}, "Revert", "Revert to last saved version", true},
    {"sourcePathField", {252, 456, 681, 25}, nullptr, "", true},
    {"compareButton", {72, 457, 71, 20}, "Compare", "Compare content of selected macros", false},
    {"rightDeleteButton", {563, 2, 120, 20}, "Delete selected", "Delete selected items from list", false},
    {"leftDeleteButton", {88, 2, 114, 20}, "Delete selected", "Delete selected items from list", false},
    {"leftSaveButton", {373, 82, 80, 20}, "Save", "Save modified name/content to disk", false},
    {"rightSaveButton", {853, 82, 80, 20}, "Save", "Save modified name/content to disk", false},
    {"leftCreateButton", {373, 31, 80, 20}, "Create...", "Create new item, submenu or separator", true},
    {"rightCreateButton", {853, 31, 80, 20}, "Create...", "Create new item, submenu or separator", true},
    {"installedChooser", {262, 2, 192, 20}, nullptr, "", true},
    {"installedLabel", {210, 1, 52, 20}, "Source:", "", true},
};

// A button's caption without the mnemonic marks that the platform may show.
QString textOf(QWidget* widget)
{
    // Only labels, line edits and push buttons yield text. Any other widget, such as a combo box,
    // tree or plain-text edit, gives an empty string, which is why their rows carry a null text
    // and skip the check.
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return line->text();
    // Removes every '&'. A caption "&Save" compares as "Save", but a literal ampersand written as
    // "&&" would lose both characters.
    if (auto* button = qobject_cast<QPushButton*>(widget))
        return QString(button->text()).remove(QLatin1Char('&'));
    return {};
}

// Where widget lies in the window's content area.
QRect placeOf(const MainWindow& w, const QWidget* widget)
{
    // Maps the widget's top-left corner through all its parents into central-widget coordinates
    // and keeps the widget's own size, so nesting in panes or the splitter does not matter. For
    // example, a button at (5, 2) inside a pane placed at (475, 0) gives (480, 2).
    return QRect(widget->mapTo(w.centralWidget(), QPoint(0, 0)), widget->size());
}

// Within a few pixels of where it always was, on every edge.
constexpr int nearby = 4;
// Compares all four edges rather than position and size. For example, expected {6, 33, 195, 419}
// against actual {8, 33, 197, 419} gives left off by 2 and right 200 against 204, off by 4, so it
// passes; one more pixel of width fails.
bool near(const QRect& a, const QRect& b)
{
    return std::abs(a.left() - b.left()) <= nearby && std::abs(a.top() - b.top()) <= nearby &&
           std::abs(a.right() - b.right()) <= nearby && std::abs(a.bottom() - b.bottom()) <= nearby;
}

} // namespace

TEST(WindowLayout, EveryControlHasItsPlaceCaptionHelpAndState)
{
    // The expected geometry assumes a 940 x 587 central widget, which is checked before any
    // per-control comparison.
    WindowHarness h(WindowHarness::Options{true, false, true, false});
    MainWindow& w = *h.window;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Branwick"));
    EXPECT_EQ(w.centralWidget()->size(), QSize(940, 587));
    EXPECT_EQ(w.maximumSize(), QSize(32000, 32000));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    // SCOPED_TRACE adds the row's name to every failure. ASSERT_NE ends the whole test at the
    // first missing control, because the checks after it would dereference null.
    for (const ControlCase& c : controls) {
        SCOPED_TRACE(c.name);
        auto* widget = w.findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_PRED2(near, placeOf(w, widget), c.rect);
        if (c.text) {
            EXPECT_EQ(textOf(widget), QString::fromUtf8(c.text));
        }
        EXPECT_EQ(widget->toolTip(), QString::fromLatin1(c.toolTip));
        EXPECT_EQ(!widget->isHidden(), c.shown);
    }
    EXPECT_TRUE(w.leftPane().titleLabel()->font().bold());
    EXPECT_TRUE(w.rightPane().titleLabel()->font().bold());
    EXPECT_FALSE(w.leftPane().nameLabel()->font().bold());
    EXPECT_EQ(w.sourcePathField()->text(), QStringLiteral("Untitled"));
    EXPECT_TRUE(w.sourcePathField()->isReadOnly());
    // Masking to the horizontal bits ignores any vertical flag, so AlignRight | AlignVCenter still
    // passes.
    EXPECT_EQ(w.sourcePathField()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST(WindowLayout, InstructionsAreThreeBulletedParagraphsSeparatedByCarriageReturns)
{
    // QChar(13) is a carriage return. Exactly three parts means exactly two separators and no
    // trailing one, since a trailing carriage return would add an empty fourth part.
    const QStringList paragraphs = MainWindow::instructions().split(QChar(13));
    // Fatal here, so the at(1) and at(2) calls below are always in range.
    ASSERT_EQ(paragraphs.size(), 3);
    for (const QString& p : paragraphs)
        EXPECT_TRUE(p.startsWith(QStringLiteral("\u2022 "))) << p.toStdString();
    EXPECT_EQ(paragraphs.at(1),
              QStringLiteral("\u2022 You may drag and drop from one side to the other. Dropped items "
                             "are placed at the end of the list."));
    EXPECT_TRUE(paragraphs.at(0).endsWith(
        QStringLiteral("The right side can be made to show the content of any other .plist.")));
    EXPECT_TRUE(
        paragraphs.at(2).endsWith(QStringLiteral("Other editing requires the TeXShop Macro Editor.")));
}
