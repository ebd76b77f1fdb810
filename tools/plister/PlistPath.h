#pragma once

#include "PlistArrayCursor.h"

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <vector>

// An address inside a property list: "/" and then steps separated by "/", each
// step a dict key or an array index, starting at the value inside <plist>.
// "/submenu/3/name" names key name of element 3 of the top dict's submenu array.
class PlistPath
{
public:
    // Where a step leads: the value element, and its <key> element when the step was a dict key.
    struct Found {
        pugi::xml_node value;
        pugi::xml_node key;
        std::string error; // one readable line when value is null
        explicit operator bool() const { return static_cast<bool>(value); }
    };

    // Splits text into steps; one trailing "/" is allowed ("/submenu/" is "/submenu"). False for a
    // path that does not start with "/" or has an empty step, with the reason in error.
    static bool split(const std::string& text, std::vector<std::string>& steps, std::string& error);
    // The element reached from top by the first count steps; array indexes are looked up through cursor.
    static Found resolve(pugi::xml_node top, PlistArrayCursor& cursor, const std::vector<std::string>& steps,
                         std::size_t count);
    // The child of container named by step: a key of a dict or an index of an array.
    static Found step(pugi::xml_node container, PlistArrayCursor& cursor, const std::string& step,
                      const std::string& where);
    // Reads a decimal index of digits only; false for anything else or a number too large.
    static bool parseIndex(const std::string& text, std::size_t& index);
    // The path of the first count steps, "/" for none, for messages.
    static std::string join(const std::vector<std::string>& steps, std::size_t count);
};
