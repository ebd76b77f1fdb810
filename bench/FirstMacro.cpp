/*
 * Finds a macro's comma-joined row path by a depth-first walk that counts only element children
 * and recurses into folders.
 */
#include "FirstMacro.h"

#include "model/MacroItem.h"

QString FirstMacro::in(pugi::xml_node array, const QString& parent)
{
    int k = 0;
    for (pugi::xml_node child = array.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        // Example: the third element under path 0,1 gets 0,1,2.
        const QString path =
            parent.isEmpty() ? QString::number(k) : parent + QLatin1Char(',') + QString::number(k);
        const MacroItem item(child);
        const QString found = item.isFolder ? in(item.submenu, path) : path;
        // An empty folder yields empty and the walk goes on; a separator's own path is passed
        // over.
        if (!found.isEmpty() && !item.isSeparator())
            return found;
        ++k;
    }
    return {};
}
