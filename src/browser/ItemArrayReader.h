#pragma once

#include "model/MacroItem.h"

#include <QList>
#include <QString>

#include <pugixml.hpp>

// Reads the items of one array of a macro file (the top level or a submenu) for a tree, with one
// readable message for all the malformed ones instead of one each.
class ItemArrayReader
{
public:
    struct Items {
        QList<MacroItem> items;
        QString problem; // empty when every item is well formed
    };

    // The items of array, whose row path is parentPath (empty for the top level), in the file named fileName.
    static Items read(pugi::xml_node array, const QString& parentPath, const QString& fileName);
};
