/*
 * Opens and selects tree rows named by row paths; a path the tree does not show is skipped, so a
 * row inside a closed folder can be selected only once open has opened the folders above it.
 */
#include "browser/RowPaths.h"

#include "browser/MacroTree.h"

#include <algorithm>

void RowPaths::open(MacroTree& tree, QStringList paths)
{
    // A folder's rows exist only once its parent is open: parents first.
    std::stable_sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
        // Depth is the comma count, so "3" comes before "3,0"; the stable sort keeps paths of one
        // depth in their given order.
        return a.count(QLatin1Char(',')) < b.count(QLatin1Char(','));
    });
    for (const QString& path : std::as_const(paths)) {
        const int i = tree.rows().indexOfPath(path);
        if (i >= 0 && tree.rows().row(i).isFolder && !tree.rows().row(i).isOpen)
            tree.setRowExpanded(i, true);
    }
}

int RowPaths::select(MacroTree& tree, const QStringList& paths)
{
    tree.clearSelection();
    int first = -1;
    for (const QString& path : paths) {
        const int i = tree.rows().indexOfPath(path);
        if (i < 0)
            continue;
        tree.widgetRow(i)->setSelected(true);
        first = first < 0 ? i : std::min(first, i);
    }
    return first;
}
