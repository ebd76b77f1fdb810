#include "browser/ViewRows.h"

QList<ViewRows::Row> ViewRows::rows(const MacroItemTree& tree, const QList<Show>& show)
{
    QList<Row> list;
    int i = 0;
    while (i < tree.size()) {
        const Show state = show.value(i, Show::Hidden);
        const bool open = state == Show::Open && tree.node(i).item.isFolder;
        if (state != Show::Hidden)
            list.append({i, open});
        // An open submenu's own items come next; any other item's are skipped.
        i = open ? i + 1 : tree.node(i).end;
    }
    return list;
}
