#pragma once

#include <QStringList>

class MacroTree;

// Rows of a tree named by their row paths in the file shown: opened and selected where a change left them
// or where a view keeps them.
class RowPaths
{
public:
    // Opens the folders at paths that the tree shows, each after the folders above it.
    static void open(MacroTree& tree, QStringList paths);
    // Selects exactly the rows at paths that the tree shows; returns the lowest list index of them, -1 for
    // none.
    static int select(MacroTree& tree, const QStringList& paths);
};
