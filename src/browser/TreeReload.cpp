/*
 * Keeps the user's place across a reload after items were added or removed. Before the change,
 * selectedItems and rowAfterDelete work out which rows matter; shifted maps an old row path to its
 * new one. showRows then reloads the tree from a TreeViewMemo and selects those rows.
 */
#include "browser/TreeReload.h"

#include "browser/MacroTree.h"
#include "browser/TreeViewMemo.h"

namespace
{

QString parentOf(const QString& path)
{
    const int comma = int(path.lastIndexOf(QLatin1Char(',')));
    return comma < 0 ? QString() : path.left(comma);
}

int positionOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char(',')) + 1).toInt();
}

bool isWithin(const QString& path, const QString& folder)
{
    return path.startsWith(folder + QLatin1Char(','));
}

} // namespace

QStringList TreeReload::selectedItems(const MacroTree& tree)
{
    QStringList items;
    for (int i : tree.rows().selectedRows()) {
        const QString path = tree.treeRow(i).path;
        // Rows are in list order, so a row inside the last kept item belongs to it.
        if (items.isEmpty() || !isWithin(path, items.last()))
            items << path;
    }
    return items;
}

QString TreeReload::shifted(const QString& path, const QStringList& rows, int shift)
{
    const QStringList steps = path.split(QLatin1Char(','));
    QStringList after;
    QString parent; // the old row path of the array the step is in
    // Each step shifts by the removed or copied siblings before it in the same old array: path
    // "3,2" with rows "1" and "3,0" and shift -1 gives "2,1".
    for (const QString& step : steps) {
        const int position = step.toInt();
        int moved = 0;
        for (const QString& row : rows) {
            if (parentOf(row) == parent && positionOf(row) < position)
                ++moved;
        }
        after << QString::number(position + shift * moved);
        parent = parent.isEmpty() ? step : parent + QLatin1Char(',') + step;
    }
    return after.join(QLatin1Char(','));
}

QString TreeReload::rowAfterDelete(const MacroTree& tree)
{
    const QStringList removed = selectedItems(tree);
    if (removed.isEmpty())
        return {};
    const auto goes = [&removed](const QString& path) {
        for (const QString& row : removed) {
            if (path == row || isWithin(path, row))
                return true;
        }
        return false;
    };
    // The first surviving row below the last selected one is taken, mapped to its path after the
    // delete; failing that, the search runs upward from the row before selectionIndex().
    const int last = tree.rows().selectedRows().last();
    for (int i = last + 1; i < tree.rowCount(); ++i) {
        if (!goes(tree.treeRow(i).path))
            return shifted(tree.treeRow(i).path, removed, -1);
    }
    for (int i = tree.selectionIndex() - 1; i >= 0; --i) {
        if (!goes(tree.treeRow(i).path))
            return shifted(tree.treeRow(i).path, removed, -1);
    }
    return {};
}

void TreeReload::showRows(MacroTree& tree, const TreeViewMemo& view, const QStringList& rowPaths,
                          bool makeCurrent)
{
    TreeViewMemo kept = view;
    // The memo's selection is emptied, so the reload restores the open submenus and the scroll
    // position but not the old selection.
    kept.selectOnly({});
    tree.reloadRestoring(kept);
    tree.clearSelection();
    QList<QTreeWidgetItem*> shown;
    for (const QString& path : rowPaths) {
        // A row inside a closed submenu exists once the submenus above it open.
        for (int comma = int(path.indexOf(QLatin1Char(','))); comma >= 0;
             comma = int(path.indexOf(QLatin1Char(','), comma + 1)))
            tree.setRowExpanded(tree.rows().indexOfPath(path.left(comma)), true);
        if (QTreeWidgetItem* row = tree.widgetRow(tree.rows().indexOfPath(path))) {
            row->setSelected(true);
            shown << row;
        }
    }
    if (shown.isEmpty())
        return;
    // Last, then first, so that the first row ends up visible even when the rows do not all fit.
    tree.scrollToItem(shown.last());
    tree.scrollToItem(shown.first());
    if (makeCurrent)
        tree.setCurrentItem(shown.first(), 0, QItemSelectionModel::NoUpdate);
}
