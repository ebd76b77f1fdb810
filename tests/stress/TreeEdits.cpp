/*
 * Picks one random edit of a worker's own items and makes it through EditOperations, passing the
 * state the tree was read with. Each edit copies the tree and applies the same change to the copy
 * to get the expected items. judged then turns the EditResult into an outcome. Items are addressed
 * by row paths, and move plans its drag with RearrangePlan over the rows of a fully expanded tree.
 */
#include "TreeEdits.h"

#include "editing/EditOperations.h"

#include <algorithm>

namespace
{

// The outcome of an editing function as the worker logs it.
StressEdit judged(const QString& kind, const EditResult& result, const StressTree& expected)
{
    StressEdit edit{kind, StressEdit::Outcome::Done, {}, expected};
    // A changed-since result with no errors is a plain refusal. One with errors falls through and
    // counts as Failed when the result is not ok.
    if (result.changedSince && result.errors.isEmpty())
        edit.outcome = StressEdit::Outcome::Refused;
    else if (!result.ok()) {
        edit.outcome = StressEdit::Outcome::Failed;
        edit.message = result.errors.join(QLatin1Char('\n'));
    }
    return edit;
}

StressEdit skipped(const QString& kind)
{
    // A skipped edit carries an empty expected tree, and the worker does not use it.
    return {kind, StressEdit::Outcome::Skipped, {}, {}};
}

} // namespace

StressEdit TreeEdits::any(const StressEditInput& in) const
{
    // With no own items only create can be picked. Otherwise each of the four edits is equally
    // likely.
    switch (in.pick(in.tree.placesOf(in.prefix).isEmpty() ? 1 : 4)) {
    case 0:
        return create(in);
    case 1:
        return save(in);
    case 2:
        return remove(in);
    default:
        return move(in);
    }
}

StressEdit TreeEdits::save(const StressEditInput& in) const
{
    const QList<StressTree::Place> own = in.tree.placesOf(in.prefix);
    const StressTree::Place place = own[in.pick(int(own.size()))];
    // The item keeps its identity (the name up to the token) and gets this attempt's token.
    const QString identity = in.tree.at(place)->name.section(QLatin1Char(' '), 0, 0);
    const QString name = identity + QLatin1Char(' ') + in.token;
    // The content holds a line feed, so saves also exercise content that spans several lines.
    const QString content = in.token + QStringLiteral(" saved\ncontent");
    StressTree expected = in.tree;
    expected.set(place, name, content);
    return judged(
        QStringLiteral("save"),
        m_edits.saveItem(FileRef(in.path), in.tree.state(), StressTree::rowPath(place), content, name),
        expected);
}

StressEdit TreeEdits::create(const StressEditInput& in) const
{
    const QList<RearrangePlan::Row> rows = in.tree.rows();
    // anchorRow runs from -1 to the last row. With 5 rows, pick(6) gives 0..5, and minus 1 gives
    // -1..4, where -1 means no anchor.
    const int anchorRow = in.pick(int(rows.size()) + 1) - 1;
    std::optional<TreeRow> anchor;
    StressTree expected = in.tree;
    const StressTree::Entry entry{in.newName, QString(), false, {}};
    if (anchorRow < 0) {
        // Without an anchor, the expected item goes after the last top-level item.
        expected.insert({}, int(in.tree.items().size()), entry);
    } else {
        const RearrangePlan::Row& row = rows[anchorRow];
        anchor = TreeRow{row.path, row.isFolder, row.isOpen};
        const StressTree::Place place = StressTree::placeOf(row.path);
        // A folder anchor takes the item as its first child. An item anchor gets it right after
        // itself in the same array.
        if (row.isFolder)
            expected.insert(place, 0, entry);
        else
            expected.insert(place.mid(0, place.size() - 1), place.last() + 1, entry);
    }
    return judged(QStringLiteral("create"),
                  m_edits.createItem(FileRef(in.path), in.tree.state(), EditOperations::NewKind::Item,
                                     in.newName, anchor, int(in.tree.items().size()) - 1),
                  expected);
}

StressEdit TreeEdits::remove(const StressEditInput& in) const
{
    // One item, or two at once as a selection of two rows, given in list order.
    QList<StressTree::Place> own = in.tree.placesOf(in.prefix);
    QList<StressTree::Place> chosen;
    // takeAt removes the first pick from own, so a second pick is always a different item.
    chosen << own.takeAt(in.pick(int(own.size())));
    if (!own.isEmpty() && in.pick(2) == 0)
        chosen << own.takeAt(in.pick(int(own.size())));
    // QList<int> compares lexicographically, which is list order: {1} < {1,0} < {2}.
    std::sort(chosen.begin(), chosen.end());
    StressTree expected = in.tree;
    QStringList rowPaths;
    for (const StressTree::Place& place : chosen)
        rowPaths << StressTree::rowPath(place);
    // Taking from the last place back keeps the earlier places valid: removing {1} first would
    // turn {3} into {2}.
    for (auto it = chosen.crbegin(); it != chosen.crend(); ++it)
        expected.take(*it);
    return judged(QStringLiteral("delete"), m_edits.deleteItems(FileRef(in.path), in.tree.state(), rowPaths),
                  expected);
}

StressEdit TreeEdits::move(const StressEditInput& in) const
{
    // A drag of one of the worker's rows to a random gap of the tree with every submenu open.
    QList<RearrangePlan::Row> rows = in.tree.rows();
    const QList<StressTree::Place> own = in.tree.placesOf(in.prefix);
    const QString moved = StressTree::rowPath(own[in.pick(int(own.size()))]);
    int row = 0;
    // The moved row is always among rows, since both come from the same tree, so the scan ends.
    while (rows[row].path != moved)
        ++row;
    rows[row].isSelected = true;
    // The drop gap runs from 0 to rows.size(), so a drop after the last row is possible too.
    const RearrangePlan plan = RearrangePlan::compose(rows, in.path, in.pick(int(rows.size()) + 1));
    if (plan.isRefused() || plan.commands().isEmpty())
        return skipped(QStringLiteral("move"));
    StressTree expected = in.tree;
    const StressTree::Entry entry = expected.take(StressTree::placeOf(moved));
    // pathAfter gives the row's place once moved, so inserting there into the copy with the item
    // already taken out reproduces the move.
    const StressTree::Place after = StressTree::placeOf(plan.pathAfter(row));
    expected.insert(after.mid(0, after.size() - 1), after.last(), entry);
    return judged(QStringLiteral("move"),
                  m_edits.rearrange(FileRef(in.path), in.tree.state(), plan.commands()), expected);
}
