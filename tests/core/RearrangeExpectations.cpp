/*
 * Works out, directly on a copy of the macro tree, where a drop must leave the selected items, as
 * a model apart from the planner. afterDrop turns a gap into a destination folder and position,
 * afterDropInto turns a folder row into the end of that folder, and both hand off to afterMove.
 * afterMove refuses moves into a selected item, keeps only the outermost selected rows, groups
 * them around the gap, removes them and reinserts them as one block in list order.
 */
#include "RearrangeExpectations.h"

#include <algorithm>

namespace
{

using D = RearrangeDrops;

} // namespace

std::optional<RearrangeExpectations::Expectation>
RearrangeExpectations::afterDrop(const Value& root, const QList<VisibleRow>& rows, int gap)
{
    const auto first =
        std::find_if(rows.begin(), rows.end(), [](const VisibleRow& row) { return row.selected; });
    // No selected row, or a gap outside 0 to rows.size(), is refused; rows.size() is the gap after
    // the last row.
    if (first == rows.end() || gap < 0 || gap > rows.size())
        return std::nullopt;
    const int firstSelected = static_cast<int>(first - rows.begin());
    const auto parentPath = [](const Path& path) { return path.mid(0, path.size() - 1); };
    // A gap of 0 that is not above the first selected row keeps these defaults: the top level at
    // 0.
    Path folder;
    int position = 0;
    // Rows 0, 1*, 2 with gap 1 give the top level at position 2, which afterMove turns into index
    // 1 once item 1 is removed, its old place.
    if (gap == firstSelected) {
        folder = parentPath(first->path);
        position = first->path.last() + 1;
    } else if (gap > 0) {
        const VisibleRow& row = rows[gap - 1];
        folder = row.open ? row.path : parentPath(row.path);
        position = row.open ? 0 : row.path.last() + 1;
        // Inside a selected open submenu whose rows end at the gap, the rows go after that submenu.
        const auto movesAlong = [&](const Path& path) {
            return std::any_of(rows.begin(), rows.end(), [&](const VisibleRow& other) {
                return other.selected && D::startsWith(path, other.path);
            });
        };
        if (movesAlong(folder)) {
            for (const VisibleRow& outer : rows) {
                // Example: rows 0, 1O*, 1,0, 1,1, 2 with gap 4 first give folder [1] at 2; row 1
                // is selected, open, holds 1,1, and row 2 after the gap is outside it, so the
                // block goes to the top level at 2. With no such row, folder stays inside a moved
                // item and afterMove refuses.
                const bool endsAtGap = gap == rows.size() || !D::startsWith(rows[gap].path, outer.path);
                if (outer.selected && outer.open && D::startsWith(row.path, outer.path) && endsAtGap) {
                    folder = parentPath(outer.path);
                    position = outer.path.last() + 1;
                    break;
                }
            }
        }
    }
    return afterMove(root, rows, folder, position, gap);
}

std::optional<RearrangeExpectations::Expectation>
RearrangeExpectations::afterDropInto(const Value& root, const QList<VisibleRow>& rows, int folderRow)
{
    if (folderRow < 0 || folderRow >= rows.size() || !rows[folderRow].folder)
        return std::nullopt;
    const Path& folder = rows[folderRow].path;
    Value tree = root;
    // The copy is needed only because itemAt takes a mutable tree; position is the folder's item
    // count, its end.
    const int position = static_cast<int>(D::submenuOf(D::itemAt(tree, folder))->items.size());
    // end is the gap after the folder's last visible row, so the folder's own rows count as above
    // it.
    int end = folderRow + 1;
    while (end < rows.size() && D::startsWith(rows[end].path, folder))
        ++end;
    return afterMove(root, rows, folder, position, end);
}

std::optional<RearrangeExpectations::Expectation>
RearrangeExpectations::afterMove(const Value& root, const QList<VisibleRow>& rows, const Path& folder,
                                 int position, int gap)
{
    if (std::none_of(rows.begin(), rows.end(), [](const VisibleRow& row) { return row.selected; }))
        return std::nullopt;
    QList<int> moved;
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows[i].selected)
            continue;
        // Moving a selected row into itself or anything below it is refused.
        if (D::startsWith(folder, rows[i].path))
            return std::nullopt;
        // A selected row below another selected row travels inside that ancestor and is not moved
        // on its own.
        const bool inner = std::any_of(rows.begin(), rows.end(), [&](const VisibleRow& other) {
            return other.selected && other.path.size() < rows[i].path.size() &&
                   D::startsWith(rows[i].path, other.path);
        });
        if (!inner)
            moved.append(i);
    }

    QList<int> otherAbove, sameAbove, sameBelow, otherBelow;
    for (int i : moved) {
        const bool same = rows[i].path.mid(0, rows[i].path.size() - 1) == folder;
        const bool above = i < gap;
        (same ? (above ? sameAbove : sameBelow) : (above ? otherAbove : otherBelow)).append(i);
    }
    const QList<int>& block = moved;

    Expectation expected;
    expected.root = root;
    expected.moved = static_cast<int>(moved.size());
    for (const QList<int>* group : {&otherAbove, &sameAbove, &sameBelow, &otherBelow})
        expected.groups += group->isEmpty() ? 0 : 1;
    QList<Value> blockItems;
    QStringList blockPaths;
    for (int i : block) {
        blockItems.append(D::itemAt(expected.root, rows[i].path));
        blockPaths.append(D::text(rows[i].path));
    }
    const auto isMoved = [&](const Path& path) {
        return std::any_of(moved.begin(), moved.end(), [&](int i) { return rows[i].path == path; });
    };

    // The folder's own path and the block's index once the moved items are gone.
    Path folderAfter = folder;
    // Each level's index drops by the moved siblings before it: folder [2,1] with top-level item 0
    // moved becomes [1,1].
    for (int level = 0; level < folder.size(); ++level) {
        for (int k = 0; k < folder[level]; ++k)
            folderAfter[level] -= isMoved(folder.mid(0, level) + Path{k}) ? 1 : 0;
    }
    const int folderSize = static_cast<int>(D::submenuOf(D::itemAt(expected.root, folder))->items.size());
    int index = 0;
    // index counts the remaining items before position: a root of 0, 1, 2 with 1 moved and
    // position 2 gives order 0, 2 and index 1, so the block makes it 0, 1, 2.
    for (int k = 0; k < folderSize; ++k) {
        if (isMoved(folder + Path{k}))
            continue;
        index += k < position ? 1 : 0;
        expected.destinationOrder.append(D::text(folder + Path{k}));
    }
    for (int k = 0; k < blockPaths.size(); ++k)
        expected.destinationOrder.insert(index + k, blockPaths[k]);

    // Removing from the bottom of the list up keeps the paths of the rows above valid.
    for (auto i = moved.rbegin(); i != moved.rend(); ++i) {
        const Path& path = rows[*i].path;
        D::submenuOf(D::itemAt(expected.root, path.mid(0, path.size() - 1)))->items.removeAt(path.last());
    }
    // folderAfter is valid only once the moved items are gone, which is why the target is fetched
    // after removal.
    QList<Value>& target = D::submenuOf(D::itemAt(expected.root, folderAfter))->items;
    for (int k = 0; k < blockItems.size(); ++k)
        target.insert(index + k, blockItems[k]);
    return expected;
}
