#pragma once

#include "model/MacroItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

// Every item of a macro file read at once, depth first, for the views that look inside closed submenus
// (find, shortcuts, differences). Each node's descendants follow it directly, so a subtree is a range of
// indices. Items point into the document they were read from, which must outlive the tree.
class MacroItemTree
{
public:
    struct Node {
        MacroItem item;
        QString path;    // the row path, as TreeRows names rows: "3,0,2"
        int parent = -1; // the enclosing submenu's node, -1 at the top level
        int end = 0;     // one past the last node below this one
    };

    // Reads the items of array (a file's top level, as MacroDocument::rootNode gives it) and all below.
    static MacroItemTree read(pugi::xml_node array);

    // Number of items, at every depth.
    int size() const { return int(m_nodes.size()); }
    // The node at index i (0 <= i < size()).
    const Node& node(int i) const { return m_nodes.at(i); }
    // The nodes of the items right inside node i (-1 for the top level), in file order.
    QList<int> children(int i) const;
    // The names from the top level down to node i, e.g. {"Tables", "New tabular"}.
    QStringList namePath(int i) const;
    // True when node i is a macro: neither a submenu nor a separator.
    bool isMacro(int i) const;
    // Number of macros, at every depth.
    int macroCount() const;

private:
    void readArray(pugi::xml_node array, int parent, const QString& parentPath);

    QList<Node> m_nodes;
};
