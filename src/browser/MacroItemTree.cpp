/*
 * Reads a macro file's items into one flat list in depth first order. readArray recurses into each
 * submenu, giving every node its row path, its parent and, once the items below it have been read,
 * its end. Nodes i+1 to end-1 are therefore exactly i's subtree. children() walks a range by
 * jumping from each child to its end.
 */
#include "browser/MacroItemTree.h"

#include "browser/TreeRows.h"

MacroItemTree MacroItemTree::read(pugi::xml_node array)
{
    MacroItemTree tree;
    tree.readArray(array, -1, QString());
    return tree;
}

void MacroItemTree::readArray(pugi::xml_node array, int parent, const QString& parentPath)
{
    // k counts element children only, so the row paths skip text and comment nodes.
    int k = 0;
    for (pugi::xml_node child = array.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        const int at = size();
        m_nodes.append({MacroItem(child), TreeRows::childPath(parentPath, k++), parent, 0});
        // Copies: reading below appends nodes, which may move this one.
        const pugi::xml_node submenu =
            m_nodes.at(at).item.isFolder ? m_nodes.at(at).item.submenu : pugi::xml_node();
        const QString path = m_nodes.at(at).path;
        if (submenu)
            readArray(submenu, at, path);
        // end can only be set after the recursion, once every node below has been appended.
        m_nodes[at].end = size();
    }
}

QList<int> MacroItemTree::children(int i) const
{
    QList<int> found;
    const int last = i < 0 ? size() : m_nodes.at(i).end;
    // Jumping to each child's end skips its subtree. With a folder at 0 holding macros 1 and 2,
    // children(0) visits 1 and 2 and then stops at 3.
    for (int c = i + 1; c < last; c = m_nodes.at(c).end)
        found << c;
    return found;
}

QStringList MacroItemTree::namePath(int i) const
{
    QStringList names;
    for (int at = i; at >= 0; at = m_nodes.at(at).parent)
        names.prepend(m_nodes.at(at).item.name);
    return names;
}

bool MacroItemTree::isMacro(int i) const
{
    const MacroItem& item = m_nodes.at(i).item;
    return !item.isFolder && !item.isSeparator();
}

int MacroItemTree::macroCount() const
{
    int count = 0;
    for (int i = 0; i < size(); ++i)
        count += isMacro(i) ? 1 : 0;
    return count;
}
