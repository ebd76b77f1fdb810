#include "PlistArrayCursor.h"

#include "PlistTree.h"

namespace
{

std::size_t distance(std::size_t a, std::size_t b)
{
    return a > b ? a - b : b - a;
}

} // namespace

pugi::xml_node PlistArrayCursor::at(pugi::xml_node array, std::size_t index)
{
    // The nearest known place: the array's start, or a remembered element of the same array, from which
    // a walk goes either way.
    const Place* from = nullptr;
    std::size_t steps = index;
    for (const Place& place : m_places) {
        if (place.element && place.array == array && distance(place.index, index) < steps) {
            from = &place;
            steps = distance(place.index, index);
        }
    }
    pugi::xml_node element;
    if (from) {
        element = from->element;
        for (std::size_t at = from->index; element && at < index; ++at)
            element = PlistTree::nextElement(element);
        for (std::size_t at = from->index; at > index; --at)
            element = PlistTree::previousElement(element);
    } else {
        element = PlistTree::at(array, index);
    }
    if (!element)
        return element;
    // The place walked from moves; otherwise the older place is replaced.
    const std::size_t slot = from ? std::size_t(from - m_places) : m_older;
    m_places[slot] = {array, index, element};
    m_older = 1 - slot;
    return element;
}

void PlistArrayCursor::inserted(pugi::xml_node array, std::size_t index)
{
    for (Place& place : m_places) {
        if (place.element && array == place.array && index <= place.index)
            ++place.index;
    }
}

void PlistArrayCursor::removing(pugi::xml_node container, pugi::xml_node element, std::size_t index)
{
    for (Place& place : m_places) {
        if (!place.element)
            continue;
        if (container == place.array) {
            if (element == place.element)
                place.element = PlistTree::nextElement(element); // the next one takes its index
            else if (index < place.index)
                --place.index;
        } else if (PlistTree::contains(element, place.array)) {
            // The array goes with it; its node may be reused for another one.
            place.element = pugi::xml_node();
        }
    }
}
