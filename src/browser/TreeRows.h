#pragma once

#include "browser/MacroItemTree.h"
#include "browser/TreeRow.h"
#include "browser/ViewRows.h"
#include "model/MacroItem.h"

#include <QHash>
#include <QList>

// The rows a macro tree shows, without widgets: the visible rows in list order (depth first, each
// folder's rows right below it while it is open), each with its row path and its item, and which rows
// are selected. A list index names a row by its place in that order.
class TreeRows
{
public:
    // Forgets every row and item.
    void clear();
    // Makes the given items the top level, paths "0", "1", ...; every folder closed, nothing selected.
    void setTopLevel(QList<MacroItem> items);
    // Makes rows (nodes of tree, a file's items) the rows, in list order, each under its row path in the
    // file: a filtered view, whose open folders show only the rows given below them. Nothing selected.
    void setRows(const MacroItemTree& tree, const QList<ViewRows::Row>& rows);
    // Opens the folder at list index r with its items below it; false when r names no closed folder.
    bool open(int r, QList<MacroItem> items);
    // Closes the folder at list index r, forgetting the rows and items below it; the number of rows removed.
    int close(int r);

    // Number of rows.
    int count() const { return m_rows.size(); }
    // The row at list index i; a default row when there is none.
    TreeRow row(int i) const;
    // The item of the row at list index i; an empty item when there is none.
    MacroItem itemAt(int i) const;
    // Every known item by row path: exactly the items of the rows.
    const QHash<QString, MacroItem>& items() const { return m_items; }
    // The list index of the row with path, -1 when no row has it.
    int indexOfPath(const QString& path) const;
    // The number of top-level rows.
    int topLevelCount() const { return m_topLevel; }

    // Whether the row at list index i is selected.
    bool isSelected(int i) const;
    // Marks the row at list index i selected or not.
    void setSelected(int i, bool selected);
    // The selected list indices, in list order.
    QList<int> selectedRows() const;
    // The lowest selected list index, -1 when none.
    int firstSelected() const;
    // The list indices of the open folders, in list order.
    QList<int> openFolders() const;

    // The path of the k-th child of the row with path parent ("" for the top level).
    static QString childPath(const QString& parent, int k);

private:
    struct Entry {
        TreeRow row;
        bool selected = false;
    };
    QList<Entry> m_rows;
    QHash<QString, MacroItem> m_items;
    int m_topLevel = 0;
};
