#pragma once

#include <QString>

#include <pugixml.hpp>

// One item of a macro plist (macro, submenu or separator) read from its dict.
class MacroItem
{
public:
    MacroItem() = default;
    // Reads the dict's pairs; a malformed pair stops the reading and leaves its text in message.
    explicit MacroItem(pugi::xml_node dict);

    QString name;
    QString shortcut;
    bool hasKey = false; // the dict holds a "key" pair, blank or not
    bool isFolder = false;
    QString content;
    pugi::xml_node submenu; // the submenu's array element, inside the browser's document

    // The problem that stopped the reading, word for word as the user sees it; empty when none.
    QString message;

    // True for a separator: not a submenu, named "Separator" in any letter case.
    bool isSeparator() const;

    // The value of element's first child (its text, when that comes first), also when the parser kept that
    // text in the element itself (MacroDocument::parseOptions); empty when there is none.
    static const char* firstText(pugi::xml_node element);
};
