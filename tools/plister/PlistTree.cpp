/*
 * Walks property-list XML held as pugixml nodes while skipping the whitespace text nodes that the
 * parser keeps between elements. firstElement, nextElement and previousElement are the basic
 * moves, and count, at and findKey are built on them, so each of these walks siblings from the
 * start as far as the position it reaches. text joins a node's own value with its character-data
 * and CDATA children.
 */
#include "PlistTree.h"

#include <cstring>

bool PlistTree::isContainer(pugi::xml_node node)
{
    const char* name = node.name();
    return std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0;
}

bool PlistTree::isValueName(const char* name)
{
    static const char* const names[] = {"string", "integer", "real",  "true", "false",
                                        "date",   "data",    "array", "dict"};
    for (const char* candidate : names) {
        if (std::strcmp(name, candidate) == 0)
            return true;
    }
    return false;
}

std::string PlistTree::text(pugi::xml_node node)
{
    std::string out = node.value();
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        // Other child kinds, such as comments or nested elements, add nothing, so
        // "<string>a<!--x-->b</string>" gives "ab".
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            out += child.value();
    }
    return out;
}

std::size_t PlistTree::count(pugi::xml_node array)
{
    std::size_t n = 0;
    for (pugi::xml_node child = firstElement(array); child; child = nextElement(child))
        ++n;
    return n;
}

pugi::xml_node PlistTree::at(pugi::xml_node array, std::size_t index)
{
    pugi::xml_node child = firstElement(array);
    // Each turn moves one element and uses up one index. at(array, 2) takes the first element and
    // then steps twice. When the siblings run out first, child is null and null is returned.
    for (; child && index > 0; --index)
        child = nextElement(child);
    return child;
}

pugi::xml_node PlistTree::findKey(pugi::xml_node dict, const std::string& key)
{
    // Pairs alternate key and value (checked when the document was read).
    for (pugi::xml_node k = firstElement(dict); k; k = nextElement(nextElement(k))) {
        // The stride of two visits only keys, so a value whose text equals key never matches. In
        // <key>a</key><string>b</string><key>b</key>, findKey("b") returns the third element.
        if (text(k) == key)
            return k;
    }
    return {};
}

pugi::xml_node PlistTree::nextElement(pugi::xml_node node)
{
    node = node.next_sibling();
    while (node && node.type() != pugi::node_element)
        node = node.next_sibling();
    return node;
}

pugi::xml_node PlistTree::previousElement(pugi::xml_node node)
{
    node = node.previous_sibling();
    while (node && node.type() != pugi::node_element)
        node = node.previous_sibling();
    return node;
}

pugi::xml_node PlistTree::firstElement(pugi::xml_node node)
{
    pugi::xml_node child = node.first_child();
    while (child && child.type() != pugi::node_element)
        child = child.next_sibling();
    return child;
}

bool PlistTree::contains(pugi::xml_node outer, pugi::xml_node inner)
{
    // inner itself is tested first, then each ancestor. The loop ends when parent() gives the null
    // node above the document.
    for (; inner; inner = inner.parent()) {
        if (inner == outer)
            return true;
    }
    return false;
}

bool PlistTree::isBlankText(pugi::xml_node node)
{
    return node.type() == pugi::node_pcdata && isBlank(node.value());
}

bool PlistTree::isBlank(const char* text)
{
    // Only these four ASCII characters count as blank. Empty text returns true because the loop
    // body never runs.
    for (const char* p = text; *p; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r')
            return false;
    }
    return true;
}
