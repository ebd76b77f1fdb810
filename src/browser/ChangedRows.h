#pragma once

#include "browser/MacroItemTree.h"

#include <QList>
#include <QStringList>

#include <cstddef>

// The rows of a macro file that a change of the whole file touched (an undo, a redo), found by comparing
// its items before and after: the items added, changed or moved, or, when the change only took items
// away, the row where they were. Items compare by their level, kind, name, content and shortcut, in
// file order, so that the fewest items possible count as touched.
class ChangedRows
{
public:
    // A file's items as the comparison needs them, apart from the document they were read from, so that it
    // can be noted before the file is read again.
    struct Outline {
        QList<std::size_t> keys; // per item, depth first: a digest of its level and what it holds
        QStringList paths;       // per item: its row path
        QList<int> depths;       // per item: 0 at the top level
        QList<int> ends;         // per item: one past its last descendant
    };

    // The outline of tree.
    static Outline of(const MacroItemTree& tree);
    // The row paths, in after and in file order, of the items the change from before to after added,
    // changed or moved; rows inside a submenu that is touched as a whole go with it. Where two rows only
    // swapped places, both. When the change only took items away: the next item that stayed, else the
    // nearest one above at their level or higher. Empty when the files hold the same items.
    static QStringList between(const Outline& before, const Outline& after);
};
