#pragma once

#include "browser/RearrangePlan.h"

#include <QLine>
#include <QPoint>
#include <QRect>

class MacroTree;

// A place where a drag of a tree's own rows can be let go: a gap between rows, or the middle band of a
// submenu's row, open or closed, which puts the rows at the end of that submenu. It knows whether the
// selected rows can go there and the mark the tree draws for it while the pointer hovers.
class RearrangeSpot
{
public:
    // The spot under pos in tree's viewport: the middle half of a submenu's row is that submenu; the
    // quarters above and below it, and the halves of other rows, are the nearest gap.
    static RearrangeSpot at(const MacroTree& tree, const QPoint& pos);

    // The gap at pos in tree's viewport: the upper half of a row stands for the gap above it, the lower
    // half for the gap below; above the rows 0, below them the row count.
    static int gapAt(const MacroTree& tree, const QPoint& pos);

    // The gap above list row gap (the row count for the end); -1 for a spot onto a submenu.
    int gap() const { return m_gap; }
    // The list row of the submenu the rows go into the end of; -1 for a gap.
    int folderRow() const { return m_folderRow; }
    // Whether the tree's selected rows can go here.
    bool accepted() const { return m_destination.accepted(); }
    // The line across the gap, indented to the level the rows go to; null unless an accepted gap.
    QLine line() const { return m_line; }
    // The submenu's row, to be framed; null unless an accepted spot onto a submenu.
    QRect frame() const { return m_frame; }

    bool operator==(const RearrangeSpot& other) const
    {
        return m_gap == other.m_gap && m_folderRow == other.m_folderRow && m_line == other.m_line &&
               m_frame == other.m_frame;
    }
    bool operator!=(const RearrangeSpot& other) const { return !(*this == other); }

private:
    int m_gap = -1;
    int m_folderRow = -1;
    RearrangePlan::Destination m_destination;
    QLine m_line;
    QRect m_frame;
};
