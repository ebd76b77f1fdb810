#pragma once

#include "model/PlistCheckFault.h"

#include <pugixml.hpp>

#include <string>
#include <vector>

// The tree rules of the macro plist check, on pugixml's reading of text the markup scanner passed: only
// plist elements, without attributes, holding values of their type, and dicts whose children alternate
// key and value.
class PlistTreeCheck
{
public:
    // Checks every element from top down, without recursion: nesting depth is the input's choice.
    static PlistCheckFault checkTree(pugi::xml_node top);
    // The one element child of parent, skipping comments and whitespace; a fault when there is not exactly
    // one or parent holds text.
    static PlistCheckFault onlyElement(pugi::xml_node parent, pugi::xml_node& element);

    // The offset of node's markup in the parsed text.
    static long long offsetOf(pugi::xml_node node);
    // "<name>" of element, for a message.
    static std::string tag(pugi::xml_node element);

private:
    // Checks one element below the top (its kind, attributes and content) and adds its child elements to
    // todo.
    static PlistCheckFault checkElement(pugi::xml_node element, std::vector<pugi::xml_node>& todo);
    // Checks the children of a dict or an array.
    static PlistCheckFault checkContainer(pugi::xml_node element, std::vector<pugi::xml_node>& todo);
    // The text of a key or a value element: empty, or its one text or CDATA child.
    static PlistCheckFault textOf(pugi::xml_node element, std::string_view& text);
};
