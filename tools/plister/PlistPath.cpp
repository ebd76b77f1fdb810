/*
 * Turns a slash path such as /a/0/b into steps and follows them from the top value. split() checks
 * and cuts the text, and resolve() applies step() once per step. Dict keys are looked up by name,
 * and array elements by decimal index through the shared cursor. join() rebuilds the path prefix
 * used in error messages.
 */
#include "PlistPath.h"

#include "PlistTree.h"

#include <cstring>
#include <limits>

bool PlistPath::split(const std::string& text, std::vector<std::string>& steps, std::string& error)
{
    steps.clear();
    if (text.empty() || text[0] != '/') {
        error = "path \"" + text + "\" does not start with /";
        return false;
    }
    // One trailing "/" is dropped; a second one would be an empty step.
    std::size_t end = text.size();
    // For example "/a/" gives the steps {"a"}. "/a//" keeps its end and fails on an empty step,
    // and "/" alone gives no steps.
    if (end > 1 && text[end - 1] == '/' && text[end - 2] != '/')
        --end;
    for (std::size_t start = 1; start < end;) {
        std::size_t slash = text.find('/', start);
        if (slash == std::string::npos || slash > end)
            slash = end;
        if (slash == start) {
            error = "path \"" + text + "\" has an empty step";
            return false;
        }
        steps.push_back(text.substr(start, slash - start));
        start = slash + 1;
    }
    return true;
}

PlistPath::Found PlistPath::resolve(pugi::xml_node top, PlistArrayCursor& cursor,
                                    const std::vector<std::string>& steps, std::size_t count)
{
    // Resolution starts from the top value. count may be smaller than steps.size() so that only a
    // prefix is resolved.
    Found found{top, {}, {}};
    for (std::size_t i = 0; i < count; ++i) {
        // join(steps, i) names the container reached so far, for the step's error message.
        found = step(found.value, cursor, steps[i], join(steps, i));
        // Resolution stops at the first failing step and returns its error.
        if (!found)
            return found;
    }
    return found;
}

PlistPath::Found PlistPath::step(pugi::xml_node container, PlistArrayCursor& cursor, const std::string& step,
                                 const std::string& where)
{
    Found found;
    if (std::strcmp(container.name(), "dict") == 0) {
        found.key = PlistTree::findKey(container, step);
        // A missing key leaves found.key null, so the value is null and the error below is set.
        found.value = PlistTree::nextElement(found.key);
        if (!found.value)
            found.error = "no key \"" + step + "\" in the dict at " + where;
        return found;
    }
    if (std::strcmp(container.name(), "array") == 0) {
        std::size_t index = 0;
        if (!parseIndex(step, index)) {
            found.error = "\"" + step + "\" is not an index of the array at " + where;
            return found;
        }
        // The cursor returns null for an index out of range.
        found.value = cursor.at(container, index);
        if (!found.value)
            found.error = "index " + step + " is out of range for the array at " + where + " (" +
                          std::to_string(PlistTree::count(container)) + " elements)";
        return found;
    }
    // This covers a step into a leaf value such as a string.
    found.error = where + " is a " + container.name() + ", not a dict or array";
    return found;
}

bool PlistPath::parseIndex(const std::string& text, std::size_t& index)
{
    if (text.empty())
        return false;
    index = 0;
    for (char c : text) {
        // Signs, spaces and other characters are rejected, while leading zeros are accepted, so
        // "007" is 7.
        if (c < '0' || c > '9')
            return false;
        const std::size_t digit = static_cast<std::size_t>(c - '0');
        // This rejects the digit before index * 10 + digit could exceed the largest size_t, so an
        // oversized number fails instead of wrapping.
        if (index > (std::numeric_limits<std::size_t>::max() - digit) / 10)
            return false;
        index = index * 10 + digit;
    }
    return true;
}

std::string PlistPath::join(const std::vector<std::string>& steps, std::size_t count)
{
    // A count of 0 names the top value "/". Otherwise {"a", "0"} with count 2 gives "/a/0".
    if (count == 0)
        return "/";
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += '/';
        out += steps[i];
    }
    return out;
}
