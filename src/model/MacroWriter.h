#pragma once

#include <QString>

class MenuItemClass;

// Writes an item as the drag payload: three header lines and its XML fragment.
class MacroWriter
{
public:
    // The payload of item: "XMLplist", name, "0" or "1" (each ending in cr), then the fragment.
    static QString MItoString(const MenuItemClass& item);
    // The item's XML fragment alone (what follows the three header lines).
    static QString fragment(const MenuItemClass& item);
    // Escapes "&", then ">", then "<" for a string element.
    static QString escape(const QString& text);
};
