#pragma once

#include <QString>
#include <QStringList>

class MacroTree;
class TreeViewMemo;

// Showing a tree's file again after the program added or removed items, so that the user keeps their place:
// the open submenus and the scroll position stay, and the rows the change is about are selected and shown.
class TreeReload
{
public:
    // The items the selected rows stand for, as row paths in list order: rows inside a selected submenu go
    // with it and are left out.
    static QStringList selectedItems(const MacroTree& tree);
    // Where the item at path stands once the items at rows (row paths of the same file) are removed
    // (shift -1), or once each of them got a copy right after itself (shift +1).
    static QString shifted(const QString& path, const QStringList& rows, int shift);
    // The row after the selected ones, where the selection goes when they are deleted: the next row below
    // them that stays, else the row above them; as a row path after the delete, empty when none is left.
    static QString rowAfterDelete(const MacroTree& tree);
    // Reloads tree putting back view (noted before the change), then selects the rows at rowPaths of the
    // changed file, opening the submenus above them, and scrolls them into view; the first becomes current
    // unless makeCurrent is false (the fields hold typing for another row).
    static void showRows(MacroTree& tree, const TreeViewMemo& view, const QStringList& rowPaths,
                         bool makeCurrent = true);
};
