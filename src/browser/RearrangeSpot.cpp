/*
 * Turns a pointer position over a MacroTree into a drop spot: onto a submenu row's middle, or into
 * a gap between rows. Each spot is resolved through RearrangePlan, and when accepted it gets a
 * frame or a line to draw.
 */
#include "browser/RearrangeSpot.h"

#include "browser/MacroTree.h"

int RearrangeSpot::gapAt(const MacroTree& tree, const QPoint& pos)
{
    const int r = tree.rowOf(tree.itemAt(pos));
    // A point over no row counts as above the first row when its y is negative, otherwise below
    // the last row.
    if (r < 0)
        return pos.y() < 0 ? 0 : tree.rowCount();
    const QRect rect = tree.visualItemRect(tree.widgetRow(r));
    // The upper half of a row means the gap above it, the lower half the gap below.
    return pos.y() < rect.center().y() ? r : r + 1;
}

RearrangeSpot RearrangeSpot::at(const MacroTree& tree, const QPoint& pos)
{
    RearrangeSpot spot;
    const int r = tree.rowOf(tree.itemAt(pos));
    const QRect rect = r >= 0 ? tree.visualItemRect(tree.widgetRow(r)) : QRect();
    // With a row 20 pixels high the band is 5, so only y from top+5 to bottom-5 drops onto a
    // folder; the outer quarters fall through to the gaps.
    const int band = rect.height() / 4;
    if (r >= 0 && tree.treeRow(r).isFolder && pos.y() >= rect.top() + band &&
        pos.y() <= rect.bottom() - band) {
        spot.m_folderRow = r;
        spot.m_destination = RearrangePlan::destinationInto(tree.planRows(), r);
        if (spot.accepted())
            spot.m_frame =
                QRect(rect.left(), rect.top(), tree.viewport()->width() - rect.left(), rect.height());
        return spot;
    }

    spot.m_gap = gapAt(tree, pos);
    spot.m_destination = RearrangePlan::destinationFor(tree.planRows(), spot.m_gap);
    // An empty tree has no row to place the line against.
    if (!spot.accepted() || tree.rowCount() == 0)
        return spot;
    const int rows = tree.rowCount();
    // The line sits on the top edge of the row below the gap, or just under the last row.
    const int y = spot.m_gap < rows ? tree.visualItemRect(tree.widgetRow(spot.m_gap)).top()
                                    : tree.visualItemRect(tree.widgetRow(rows - 1)).bottom() + 1;
    // Indented to the level the rows go to: inside the receiving submenu, or at the top level.
    const int folderRow = spot.m_destination.folderRow;
    const int x = folderRow >= 0 ? tree.visualItemRect(tree.widgetRow(folderRow)).left() + tree.indentation()
                                 : tree.visualItemRect(tree.widgetRow(0)).left();
    spot.m_line = QLine(x, y, tree.viewport()->width() - 1, y);
    return spot;
}
