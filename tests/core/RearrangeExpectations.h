#pragma once

#include "RearrangeDrops.h"

#include <optional>

// The arrangement a drop on a browser's rows must give, worked out on the macro tree itself, apart from
// the planner: the model the planner's plans are held against.
class RearrangeExpectations
{
public:
    using Value = RearrangeDrops::Value;
    using Path = RearrangeDrops::Path;
    using VisibleRow = RearrangeDrops::VisibleRow;
    using Expectation = RearrangeDrops::Expectation;

    // The tree after dropping the selected rows into the gap above list row gap, or nullopt when the drop
    // must be refused. The moved rows follow the row above the gap; they enter an open submenu as its
    // first items and otherwise follow that row at its level. The gap directly above the first selected
    // row leaves them at that row's place and level; the gap right after the last row of an open
    // selected submenu puts them after that submenu. They stand in list order.
    static std::optional<Expectation> afterDrop(const Value& root, const QList<VisibleRow>& rows, int gap);
    // The tree after dropping the selected rows onto the row of the submenu at list index folderRow:
    // after the last item of that submenu, in list order; nullopt when the drop must be refused.
    static std::optional<Expectation> afterDropInto(const Value& root, const QList<VisibleRow>& rows,
                                                    int folderRow);

private:
    // The tree after moving the selected rows to position in folder; groups are counted around gap.
    static std::optional<Expectation> afterMove(const Value& root, const QList<VisibleRow>& rows,
                                                const Path& folder, int position, int gap);
};
