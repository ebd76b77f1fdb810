#pragma once

#include <QString>

class MacroItem;

// Writes an item as the drag payload: three header lines and its XML fragment.
class MacroWriter
{
public:
    // The payload of item: "XMLplist", name, "0" or "1" (each ending in cr), then the fragment. The name
    // line drops carriage returns so that it stays one line; the fragment keeps the name whole.
    static QString payloadOf(const MacroItem& item);
    // The item's XML fragment alone (what follows the three header lines).
    static QString fragment(const MacroItem& item);
    // Escapes "&", then ">", then "<" for a string element; a carriage return becomes "&#13;", since
    // XML readers turn a raw one into a line feed.
    static QString escape(const QString& text);
};
