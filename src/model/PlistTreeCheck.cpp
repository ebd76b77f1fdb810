/*
 * Checks the element tree that pugixml built from plist text. checkTree pops elements off an
 * explicit stack; checkElement tests each one, and through checkContainer it pushes the child
 * elements of dicts and arrays, so the first fault found ends the walk. onlyElement finds the
 * single value element of a parent. offsetOf and tag turn nodes into the offsets and names that
 * faults carry.
 */
#include "model/PlistTreeCheck.h"

#include "model/PlistCharacters.h"
#include "model/PlistValueForms.h"

#include <cstring>

using Fault = PlistCheckFault;
using C = PlistCharacters;

PlistCheckFault PlistTreeCheck::checkTree(pugi::xml_node top)
{
    // The top is checked like any other element, so it must be a value element, not <plist>.
    // Children are pushed in document order and popped last first, so siblings are checked from
    // last to first.
    std::vector<pugi::xml_node> todo{top};
    while (!todo.empty()) {
        const pugi::xml_node element = todo.back();
        todo.pop_back();
        Fault problem = checkElement(element, todo);
        if (problem.found())
            return problem;
    }
    return {};
}

PlistCheckFault PlistTreeCheck::onlyElement(pugi::xml_node parent, pugi::xml_node& element)
{
    // element is cleared first; when a fault comes back it may hold the first element found.
    element = pugi::xml_node();
    for (pugi::xml_node child : parent.children()) {
        if (child.type() == pugi::node_element) {
            if (element)
                return Fault::at(tag(parent) + " holding more than one value", offsetOf(child));
            element = child;
        } else if (child.type() == pugi::node_pcdata && !C::isBlank(child.value())) {
            return Fault::at("text inside " + tag(parent), offsetOf(child));
        }
    }
    if (!element)
        return Fault::at("an empty " + tag(parent), offsetOf(parent));
    return {};
}

long long PlistTreeCheck::offsetOf(pugi::xml_node node)
{
    // pugixml gives the offset of an element's name; the fault is its tag.
    const ptrdiff_t at = node.offset_debug();
    // pugixml's offset points just past '<', so one is taken off for elements, e.g. 11 becomes 10
    // for "<dict>" at 10; an offset of 0 or less stays as it is.
    return at > 0 && node.type() == pugi::node_element ? at - 1 : at;
}

std::string PlistTreeCheck::tag(pugi::xml_node element)
{
    return "<" + C::excerpt(element.name()) + ">";
}

PlistCheckFault PlistTreeCheck::checkElement(pugi::xml_node element, std::vector<pugi::xml_node>& todo)
{
    const std::string_view name = element.name();
    // Any attribute at all is refused, on every element kind.
    if (const pugi::xml_attribute attribute = element.first_attribute())
        return Fault::at("the attribute " + C::excerpt(attribute.name()) + " on " + tag(element),
                         offsetOf(element));

    if (name == "dict" || name == "array")
        return checkContainer(element, todo);
    // A <plist> that is reached here is nested inside another element.
    if (name == "plist")
        return Fault::at("a <plist> inside " + tag(element.parent()), offsetOf(element));
    if (name == "true" || name == "false") {
        // first_child counts whitespace and comments as well, so <true> </true> is refused too.
        if (element.first_child())
            return Fault::at(tag(element) + " that is not empty", offsetOf(element));
        return {};
    }

    std::string_view text;
    if (name == "key" || name == "string" || name == "integer" || name == "real" || name == "date" ||
        name == "data") {
        Fault problem = textOf(element, text);
        if (problem.found())
            return problem;
    } else {
        return Fault::at(tag(element) + ", which is not a plist element", offsetOf(element));
    }
    // key and string take any text; the other kinds must have their form. An empty element gives
    // empty text, which isInteger refuses but isBase64 accepts.
    const bool valid = name == "integer" ? PlistValueForms::isInteger(text)
                       : name == "real"  ? PlistValueForms::isReal(text)
                       : name == "date"  ? PlistValueForms::isDate(text)
                       : name == "data"  ? PlistValueForms::isBase64(text)
                                         : true;
    if (!valid)
        return Fault::at(tag(element) + " holding \"" + C::excerpt(text) + "\", which is not of its type",
                         offsetOf(element));
    return {};
}

PlistCheckFault PlistTreeCheck::checkContainer(pugi::xml_node element, std::vector<pugi::xml_node>& todo)
{
    // n counts element children only, so in a dict even positions must be keys and odd positions
    // values.
    const bool dict = std::strcmp(element.name(), "dict") == 0;
    size_t n = 0;
    pugi::xml_node key;
    for (pugi::xml_node child : element.children()) {
        switch (child.type()) {
        case pugi::node_comment:
            continue;
        case pugi::node_pcdata:
            if (C::isBlank(child.value()))
                continue;
            return Fault::at("text inside " + tag(element), offsetOf(child));
        case pugi::node_element:
            break;
        // CDATA, processing instructions and any other node kind between values are refused.
        default:
            return Fault::at("markup other than elements inside " + tag(element), offsetOf(child));
        }
        const bool isKey = std::strcmp(child.name(), "key") == 0;
        if (!dict && isKey)
            return Fault::at("a <key> inside an <array>", offsetOf(child));
        if (dict && n % 2 == 0 && !isKey)
            return Fault::at(tag(child) + " where a <key> belongs", offsetOf(child));
        // E.g. <key>a</key><key>b</key> fails at the first key, named "a", which has no value.
        if (dict && n % 2 == 1 && isKey)
            return Fault::at("the key \"" + C::excerpt(key.child_value()) + "\" without a value",
                             offsetOf(key));
        if (isKey)
            key = child;
        // Keys are pushed as well, so that their own text is checked.
        todo.push_back(child);
        ++n;
    }
    // An odd count means the last key has no value.
    if (dict && n % 2 == 1)
        return Fault::at("the key \"" + C::excerpt(key.child_value()) + "\" without a value", offsetOf(key));
    return {};
}

PlistCheckFault PlistTreeCheck::textOf(pugi::xml_node element, std::string_view& text)
{
    text = {};
    size_t n = 0;
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_element)
            return Fault::at(tag(child) + " inside " + tag(element), offsetOf(child));
        // Comments inside a value are refused, along with any other markup.
        if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata)
            return Fault::at("markup other than text inside " + tag(element), offsetOf(child));
        text = child.value();
        ++n;
    }
    // pugixml keeps text and CDATA as separate children, so "a<![CDATA[b]]>" gives two and is
    // refused.
    if (n > 1)
        return Fault::at(tag(element) + " holding more than one text", offsetOf(element));
    return {};
}
