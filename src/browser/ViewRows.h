#pragma once

#include "browser/MacroItemTree.h"

#include <QList>

// The rows a tree shows while a view (find, differences) picks its items: each item hidden, shown (a
// submenu closed, its whole content there to open) or shown open with only its picked items below it.
class ViewRows
{
public:
    enum class Show : quint8 { Hidden, Shown, Open };
    struct Row {
        int node;    // the item's node in the tree
        bool isOpen; // a submenu shown open
        // Rows are equal when they show the same node in the same state.
        bool operator==(const Row& other) const { return node == other.node && isOpen == other.isOpen; }
    };

    // The rows in list order for show (one entry per node of tree): depth first, the rows below an open
    // submenu right below it; nothing below a hidden or closed item.
    static QList<Row> rows(const MacroItemTree& tree, const QList<Show>& show);
};
