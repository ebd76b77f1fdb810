#pragma once

#include <pugixml.hpp>

#include <cstddef>

// Where the elements last looked up by index in one document stand, so that the next lookup in the same
// array walks from the nearest of them instead of from the array's start: a batch names neighbouring
// items of one long array command after command, often alternating between two places (a rearrangement
// copies from far down and inserts at the top). Every insertion into an array and every removal in the
// document must be told, or a later lookup could find the wrong element.
class PlistArrayCursor
{
public:
    // The element at index of array; null when out of range.
    pugi::xml_node at(pugi::xml_node array, std::size_t index);
    // An element was inserted into array at index.
    void inserted(pugi::xml_node array, std::size_t index);
    // element, at index when container is an array, is about to be removed from container.
    void removing(pugi::xml_node container, pugi::xml_node element, std::size_t index);

private:
    struct Place {
        pugi::xml_node array;
        std::size_t index = 0;
        pugi::xml_node element; // null when the place holds nothing
    };
    Place m_places[2];
    std::size_t m_older = 0; // the place the next new lookup replaces
};
