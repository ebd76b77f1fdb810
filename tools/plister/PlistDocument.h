#pragma once

#include "PlistArrayCursor.h"

#include <pugixml.hpp>

#include <string>

// One XML property list held in memory: read and checked as a whole, edited
// through its pugixml nodes, written back whole in the system's layout.
class PlistDocument
{
public:
    struct Result {
        bool ok = false;
        std::string error; // one readable line when !ok
        explicit operator bool() const { return ok; }
    };

    PlistDocument() = default;
    PlistDocument(const PlistDocument&) = delete;
    PlistDocument& operator=(const PlistDocument&) = delete;

    // Parses text (taken over as the parse buffer, converted to UTF-8 from the encoding it declares) and
    // checks that it is a property list.
    Result parse(std::string text);
    // The document as text: prolog kept, keys sorted, tab indentation, UTF-8, final line feed.
    std::string serialize() const;
    // Checks text that is about to replace a file: XML 1.0 characters in valid UTF-8, well-formed, a
    // property list with a <dict> inside <plist>.
    static Result verifyOutput(const std::string& text);

    // The value element inside <plist>, where every path starts.
    pugi::xml_node top() const;
    // Looks up array elements by index; told of every change of the document's arrays.
    PlistArrayCursor& cursor() { return m_cursor; }

private:
    std::string m_buffer; // parsed in place: pugixml's texts point into it
    pugi::xml_document m_doc;
    PlistArrayCursor m_cursor;
};
