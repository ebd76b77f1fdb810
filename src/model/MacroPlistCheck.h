#pragma once

#include <string>
#include <string_view>

// Decides whether bytes are a macro plist that every plist reader reads the same way (Branwick's pugixml
// reader, plister, TeXShop, Python's plistlib), or one item dict fit to be dropped into such a file. Plain
// C++ (pugixml and std only), so that the command-line tool can share it.
//
// Both checks demand: only characters XML 1.0 allows (also as character references), well-formed XML,
// references only to the five predefined entities, no processing instruction, only plist elements (dict,
// key, string, array, integer, real, true, false, date, data) with values of their type, and dicts whose
// children alternate key and value. A whole file may also carry the XML declaration (in an encoding that
// PlistTextDecoder reads), one plist DOCTYPE without declarations of its own, comments
// between elements and a CDATA section as a key's or string's whole text; its root is <plist> holding one
// <dict> that has an <array> of items. A dropped fragment is one <dict> and nothing else: no declaration,
// DOCTYPE, comment or CDATA section.
class MacroPlistCheck
{
public:
    struct Result {
        bool ok = true;
        std::string reason;    // what is wrong, as a phrase ("a DOCTYPE inside <key>"); empty when ok
        long long offset = -1; // byte offset of the fault in the checked bytes; -1 when not tied to a place
        explicit operator bool() const { return ok; }
        // The reason followed by " at byte N" when the offset is known.
        std::string message() const;
    };

    // Checks the whole content of a macro plist file, in any encoding named above.
    static Result checkFile(std::string_view bytes);
    // Checks one item's XML fragment, UTF-8 text holding exactly one <dict> element.
    static Result checkFragment(std::string_view utf8);
};
