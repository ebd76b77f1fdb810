#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <string>

// Property-list structure over pugixml nodes. Whitespace between elements is
// kept by the parser (so that whitespace-only strings survive) and ignored here.
class PlistTree
{
public:
    // True for <dict> and <array>.
    static bool isContainer(pugi::xml_node node);
    // True for element names of the property-list format.
    static bool isValueName(const char* name);

    // The text of a scalar or <key>: its character data (also the part the parser stored in the
    // element itself) and CDATA sections joined.
    static std::string text(pugi::xml_node node);

    // Number of elements of an array (or of element children of any node).
    static std::size_t count(pugi::xml_node array);
    // The element at index of an array; null when out of range.
    static pugi::xml_node at(pugi::xml_node array, std::size_t index);
    // The <key> element of key in a dict; null when missing. Its value is nextElement(key).
    static pugi::xml_node findKey(pugi::xml_node dict, const std::string& key);
    // The next sibling that is an element; null at the end.
    static pugi::xml_node nextElement(pugi::xml_node node);
    // The previous sibling that is an element; null at the start.
    static pugi::xml_node previousElement(pugi::xml_node node);
    // The first child that is an element; null when there is none.
    static pugi::xml_node firstElement(pugi::xml_node node);

    // True when inner is outer or lies below it.
    static bool contains(pugi::xml_node outer, pugi::xml_node inner);
    // True when node holds only character data that is whitespace.
    static bool isBlankText(pugi::xml_node node);
    // True when text is empty or whitespace only.
    static bool isBlank(const char* text);
};
