/*
 * Resizes the main window to its design size, a large size and its minimum. At each size it checks
 * that every listed control lies inside the central widget, is not empty and overlaps no other,
 * that buttons and one-line fields keep their opening size, and that trees and content fields take
 * the added room. Two further tests check that the window never goes below its minimum and that
 * the side splitter moves width between the panes without squeezing a side's controls. Each test
 * gets a fresh WindowResize fixture, and resizeTo always finishes with layoutNow so that geometry
 * is read after layout.
 */
#include "WindowHarness.h"

#include "browser/MacroTree.h"
#include "ui/MainWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>

#include <gtest/gtest.h>

namespace
{

// Every control of the window, by object name: none may cover another at any size.
QList<QWidget*> controlsOf(const MainWindow& w)
{
    // Nine controls per side plus eight shared ones, 26 in all. The order matters only to the
    // overlap loop, which compares each control with those after it.
    QList<QWidget*> all;
    for (const SidePane* side : {&w.leftPane(), &w.rightPane()})
        all << side->titleLabel() << side->deleteButton() << side->tree() << side->nameLabel()
            << side->createButton() << side->nameField() << side->contentLabel() << side->saveButton()
            << side->contentField();
    all << w.installedLabel() << w.installedChooser() << w.sourceLabel() << w.sourceChooser()
        << w.revertButton() << w.compareButton() << w.sourcePathField() << w.instructionsLabel();
    return all;
}

// Same mapping as in the layout test: the widget's origin in central-widget coordinates, with its
// own size.
QRect placeOf(const MainWindow& w, const QWidget* widget)
{
    return QRect(widget->mapTo(w.centralWidget(), QPoint(0, 0)), widget->size());
}

// The controls that keep their size however large the window: buttons, captions, one-line fields' height.
struct Kept {
    // Filled by keptOf in a fixed order: each side's delete, create and save buttons, then revert,
    // compare and the left name label.
    QSize buttons[9];
    // Heights only: the two name fields and the source path field may widen, but they must not
    // grow taller.
    int fieldHeights[3];
};

Kept keptOf(const MainWindow& w)
{
    const SidePane& l = w.leftPane();
    const SidePane& r = w.rightPane();
    return {{l.deleteButton()->size(), l.createButton()->size(), l.saveButton()->size(),
             r.deleteButton()->size(), r.createButton()->size(), r.saveButton()->size(),
             w.revertButton()->size(), w.compareButton()->size(), l.nameLabel()->size()},
            {l.nameField()->height(), r.nameField()->height(), w.sourcePathField()->height()}};
}

enum class Size { Design, Large, Minimum };

class WindowResize : public ::testing::TestWithParam<Size>
{
protected:
    WindowResize() : h(WindowHarness::Options{true, false, true, false}) {}

    MainWindow& w() { return *h.window; }

    // Design does no resize but still runs layoutNow, so all three cases measure after the same
    // kind of layout pass.
    void resizeTo(Size size)
    {
        if (size == Size::Large)
            w().resize(1270, 880);
        else if (size == Size::Minimum)
            w().resize(w().minimumSize());
        h.layoutNow();
    }

    WindowHarness h;
};

} // namespace

TEST_P(WindowResize, NoControlCoversAnotherOrLeavesTheWindowAndButtonsKeepTheirSize)
{
    // Taken before resizing, so Design compares the window with itself while Large and Minimum
    // compare against the opened state.
    const Kept design = keptOf(w());
    const QSize treeAtDesign = w().leftPane().tree()->size();
    const QSize contentAtDesign = w().rightPane().contentField()->size();
    resizeTo(GetParam());

    const QRect area = w().centralWidget()->rect();
    const QList<QWidget*> controls = controlsOf(w());
    // 26 controls give 325 pairs. QRect's right() and bottom() are inclusive, so two controls that
    // only touch edge to edge do not intersect and pass.
    for (int i = 0; i < controls.size(); ++i) {
        const QRect place = placeOf(w(), controls.at(i));
        SCOPED_TRACE(controls.at(i)->objectName().toStdString());
        EXPECT_TRUE(area.contains(place))
            << ::testing::PrintToString(place) << " outside " << ::testing::PrintToString(area);
        // A control squeezed to zero width or height would be empty and fail here.
        EXPECT_FALSE(place.isEmpty());
        for (int j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(place.intersects(placeOf(w(), controls.at(j))))
                << "covers " << controls.at(j)->objectName().toStdString();
    }
    const Kept now = keptOf(w());
    for (std::size_t i = 0; i < std::size(design.buttons); ++i)
        EXPECT_EQ(now.buttons[i], design.buttons[i]) << i;
    for (std::size_t i = 0; i < std::size(design.fieldHeights); ++i)
        EXPECT_EQ(now.fieldHeights[i], design.fieldHeights[i]) << i;
    // The instructions are read whole at every size.
    const QLabel* instructions = w().instructionsLabel();
    // Compares the height the label reports for its current width with the height it actually has.
    EXPECT_LE(instructions->heightForWidth(instructions->width()), instructions->height());

    if (GetParam() == Size::Large) {
        // The trees and the content fields take the room.
        for (const SidePane* side : {&w().leftPane(), &w().rightPane()}) {
            // The baselines come from one side each, the left tree and the right content field,
            // and are applied to both sides. Each side must therefore gain on its own; giving all
            // the growth to one side fails.
            EXPECT_GT(side->tree()->width(), treeAtDesign.width() + 50);
            EXPECT_GT(side->tree()->height(), treeAtDesign.height() + 250);
            EXPECT_GT(side->contentField()->width(), contentAtDesign.width() + 50);
            EXPECT_GT(side->contentField()->height(), contentAtDesign.height() + 250);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AtEachSize, WindowResize,
                         ::testing::Values(Size::Design, Size::Large, Size::Minimum), [](const auto& info) {
                             switch (info.param) {
                             case Size::Design:
                                 return "Design";
                             case Size::Large:
                                 return "Large";
                             default:
                                 return "Minimum";
                             }
                         });

TEST_F(WindowResize, TheWindowShrinksNoFurtherThanItsMinimum)
{
    const QSize minimum = w().minimumSize();
    // Smaller than it opens, so that a small screen can hold it.
    EXPECT_LT(minimum.width(), 900);
    EXPECT_LT(minimum.height(), 450);
    // Qt clamps a top-level resize below the minimum to the minimum in each dimension, so 300 x
    // 200 ends exactly at minimumSize().
    w().resize(300, 200);
    EXPECT_EQ(w().size(), minimum);
}

TEST_F(WindowResize, TheSplitterSharesTheWidthBetweenTheSides)
{
    QSplitter* splitter = w().sideSplitter();
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->objectName(), QStringLiteral("sideSplitter"));
    EXPECT_FALSE(splitter->accessibleName().isEmpty());
    // With collapsing off, dragging cannot shrink a side to zero width.
    EXPECT_FALSE(splitter->childrenCollapsible());
    w().resize(1270, 880);
    h.layoutNow();
    const int leftTree = w().leftPane().tree()->width();
    const int rightTree = w().rightPane().tree()->width();
    const QList<int> sizes = splitter->sizes();
    // Moves 200 pixels from the right side to the left. The left tree must gain more than 50,
    // which shows that the tree, not the gaps, absorbs the width.
    splitter->setSizes({sizes.at(0) + 200, sizes.at(1) - 200});
    h.layoutNow();
    EXPECT_GT(w().leftPane().tree()->width(), leftTree + 50);
    EXPECT_LT(w().rightPane().tree()->width(), rightTree);
    // However far it is moved, a side keeps the width its controls need.
    splitter->setSizes({5000, 1});
    h.layoutNow();
    EXPECT_FALSE(w().rightPane().createButton()->geometry().isEmpty());
    EXPECT_LE(placeOf(w(), w().sourceChooser()).right(), w().centralWidget()->width());
    EXPECT_FALSE(placeOf(w(), w().rightPane().tree()).intersects(placeOf(w(), w().rightPane().nameField())));
}
