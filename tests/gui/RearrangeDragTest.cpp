// Drags within one tree, through the tree's own drag and drop events, carried out by the real plister:
// the drag of an open submenu by its own row, drops onto a submenu's row, the gaps at a selected open
// submenu, moved rows of several folders, and scrolling while dragging.
#include "RearrangeFixture.h"

#include "browser/MacroTree.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{

QString item(const QString& name)
{
    return WindowHarness::macro(name, QStringLiteral("content of ") + name);
}

// The middle of list row r, where a submenu's row takes the rows into itself.
QPoint middleOf(MacroTree* tree, int r)
{
    return tree->visualItemRect(tree->widgetRow(r)).center();
}

class RearrangeDrag : public Rearrange
{
protected:
    // Starts a drag of the selected rows where a user presses: the middle of the first selected row.
    void enter(MacroTree* tree)
    {
        data.reset(tree->selectionMimeData());
        QDragEnterEvent event(middleOf(tree, tree->selectionIndex()), Qt::CopyAction, data.get(),
                              Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &event);
        entered = event.isAccepted();
    }

    // Moves the drag to at; whether the tree takes the rows there.
    bool moveTo(MacroTree* tree, const QPoint& at)
    {
        QDragMoveEvent event(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &event);
        return event.isAccepted();
    }

    // Lets go at at.
    void dropAt(MacroTree* tree, const QPoint& at)
    {
        QDropEvent event(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &event);
    }

    // The whole gesture: press on the first selected row, move to at, let go there.
    void dragTo(MacroTree* tree, const QPoint& at)
    {
        enter(tree);
        ASSERT_TRUE(entered);
        ASSERT_TRUE(moveTo(tree, at));
        dropAt(tree, at);
    }

    QStringList selectedTexts(MacroTree* tree) const
    {
        QStringList texts;
        for (int i = 0; i < tree->rowCount(); ++i) {
            if (tree->isRowSelected(i))
                texts << tree->rowText(i);
        }
        return texts;
    }

    std::unique_ptr<QMimeData> data;
    bool entered = false;
};

// Whether the highlight colour frames rect in the tree's viewport: drawn at its left end and at the
// viewport's right edge, halfway down, where no drop line ever runs.
bool framed(MacroTree* tree, const QRect& rect)
{
    const QImage image = tree->viewport()->grab().toImage();
    const QRgb mark = tree->palette().color(QPalette::Highlight).rgb();
    const auto markedNear = [&](int x) {
        for (int at = std::max(0, x - 2); at <= std::min(image.width() - 1, x + 2); ++at) {
            if (image.pixel(at, rect.center().y()) == mark)
                return true;
        }
        return false;
    };
    return markedNear(rect.left() + 1) && markedNear(tree->viewport()->width() - 2);
}

TEST_F(RearrangeDrag, AnOpenSubmenuIsDraggedByItsOwnRow)
{
    MacroTree* tree = show(1, nestedFile());
    tree->setRowExpanded(0, true); // S a b 1 2 3
    select(tree, {0});

    // The drag starts over S's own row, where S cannot go; the tree takes the drag all the same.
    enter(tree);
    EXPECT_TRUE(entered);
    EXPECT_FALSE(moveTo(tree, middleOf(tree, 0)));
    EXPECT_TRUE(moveTo(tree, pointOfGap(tree, 5)));
    dropAt(tree, pointOfGap(tree, 5));

    EXPECT_EQ(WindowHarness::namesAt(leftPath), (QStringList{"1", "2", "S", "3"}));
    EXPECT_EQ(WindowHarness::namesAt(leftPath, {2}), (QStringList{"a", "b"}));
    EXPECT_EQ(rowTexts(tree), (QStringList{"1", "2", "S", "a", "b", "3"}));
    EXPECT_EQ(selectedTexts(tree), (QStringList{"S"}));
}

TEST_F(RearrangeDrag, MovedRowsOfSeveralFoldersKeepTheirListOrder)
{
    MacroTree* tree =
        show(1, WindowHarness::plist({WindowHarness::submenu(QStringLiteral("F"), {item("a"), item("b")}),
                                      item("c"), item("d")}));
    tree->setRowExpanded(0, true); // F a b c d
    select(tree, {1, 3});          // a and c

    dragTo(tree, pointOfGap(tree, 3)); // between b and c

    EXPECT_EQ(WindowHarness::namesAt(leftPath, {0}), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(WindowHarness::namesAt(leftPath), (QStringList{"F", "d"}));
    EXPECT_EQ(selectedTexts(tree), (QStringList{"a", "c"}));
}

TEST_F(RearrangeDrag, TheGapDirectlyAboveAnOpenFirstSelectedSubmenuKeepsItsPlace)
{
    MacroTree* tree =
        show(1, WindowHarness::plist({item("x"),
                                      WindowHarness::submenu(QStringLiteral("S"), {item("a"), item("b")}),
                                      item("m"), item("y")}));
    tree->setRowExpanded(1, true); // x S a b m y
    select(tree, {1, 5});          // S and y

    dragTo(tree, pointOfGap(tree, 1));

    EXPECT_EQ(WindowHarness::namesAt(leftPath), (QStringList{"x", "S", "y", "m"}));
    EXPECT_EQ(WindowHarness::namesAt(leftPath, {1}), (QStringList{"a", "b"}));
}

TEST_F(RearrangeDrag, TheGapRightAfterAnOpenSelectedSubmenusLastChildIsAfterTheSubmenu)
{
    MacroTree* tree = show(1, nestedFile());
    tree->setRowExpanded(0, true); // S a b 1 2 3
    select(tree, {0, 4});          // S and 2

    dragTo(tree, pointOfGap(tree, 3)); // below b

    EXPECT_EQ(WindowHarness::namesAt(leftPath), (QStringList{"S", "2", "1", "3"}));
    EXPECT_EQ(WindowHarness::namesAt(leftPath, {0}), (QStringList{"a", "b"}));
}

struct IntoCase {
    const char* name;
    bool open; // S open while dragging
};

class RearrangeDragInto : public RearrangeDrag, public ::testing::WithParamInterface<IntoCase>
{
};

TEST_P(RearrangeDragInto, TheMiddleOfASubmenuRowTakesTheRowsToItsEnd)
{
    MacroTree* tree = show(1, nestedFile());
    if (GetParam().open)
        tree->setRowExpanded(0, true);
    select(tree, {tree->rowCount() - 1}); // 3
    const QRect row = tree->visualItemRect(tree->widgetRow(0));

    enter(tree);
    ASSERT_TRUE(moveTo(tree, middleOf(tree, 0)));
    EXPECT_TRUE(framed(tree, row)) << "the submenu's row is not marked";
    // Its top band is still the gap above it, with no frame.
    ASSERT_TRUE(moveTo(tree, pointOfGap(tree, 0)));
    EXPECT_FALSE(framed(tree, row));
    ASSERT_TRUE(moveTo(tree, middleOf(tree, 0)));
    dropAt(tree, middleOf(tree, 0));

    EXPECT_EQ(WindowHarness::namesAt(leftPath), (QStringList{"S", "1", "2"}));
    EXPECT_EQ(WindowHarness::namesAt(leftPath, {0}), (QStringList{"a", "b", "3"}));
    // The submenu shows the moved row, selected.
    EXPECT_EQ(rowTexts(tree), (QStringList{"S", "a", "b", "3", "1", "2"}));
    EXPECT_EQ(selectedTexts(tree), (QStringList{"3"}));
}

INSTANTIATE_TEST_SUITE_P(Submenus, RearrangeDragInto,
                         ::testing::Values(IntoCase{"Closed", false}, IntoCase{"Open", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RearrangeDrag, OntoItsOwnRowASubmenuIsRefusedAndNothingRuns)
{
    MacroTree* tree = show(1, nestedFile());
    select(tree, {0});
    const QByteArray before = TestSandbox::readFile(leftPath);
    const int runs = int(plisterCalls().size());

    enter(tree);
    EXPECT_FALSE(moveTo(tree, middleOf(tree, 0)));
    dropAt(tree, middleOf(tree, 0));

    EXPECT_EQ(TestSandbox::readFile(leftPath), before);
    EXPECT_EQ(plisterCalls().size(), runs);
    EXPECT_TRUE(h->sandbox.dialogs.messages.isEmpty());
}

TEST_F(RearrangeDrag, HoveringNearTheBottomScrollsSoARowGoesPastTheVisiblePart)
{
    QStringList items;
    for (int i = 0; i < 80; ++i)
        items << item(QStringLiteral("m%1").arg(i));
    MacroTree* tree = show(1, WindowHarness::plist(items));
    const QPoint bottom(tree->viewport()->width() / 2, tree->viewport()->height() - 2);
    const int lastShown = tree->rowOf(tree->itemAt(bottom));
    ASSERT_GT(lastShown, 0);
    ASSERT_LT(lastShown, 60) << "the list must not fit the tree";
    select(tree, {0});

    enter(tree);
    moveTo(tree, bottom);
    QElapsedTimer waited;
    waited.start();
    while (tree->rowOf(tree->itemAt(bottom)) < lastShown + 10 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const int gap = tree->gapAt(bottom);
    ASSERT_GE(gap, lastShown + 10) << "the tree did not scroll";
    // Still, the scrolling stops once the pointer leaves the edge.
    moveTo(tree, middleOf(tree, gap - 5));
    const int value = tree->verticalScrollBar()->value();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(tree->verticalScrollBar()->value(), value);

    ASSERT_TRUE(moveTo(tree, bottom));
    dropAt(tree, bottom);

    const QStringList names = WindowHarness::namesAt(leftPath);
    ASSERT_EQ(names.size(), 80);
    EXPECT_GT(names.indexOf(QStringLiteral("m0")), lastShown + 5);
    EXPECT_EQ(names.first(), QStringLiteral("m1"));
}

} // namespace
