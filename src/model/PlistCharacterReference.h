#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Reads one character reference ("&#…;" or "&#x…;") of a plist's markup: it must name a character XML 1.0
// allows, and not a byte order mark, which some readers drop.
class PlistCharacterReference
{
public:
    struct Result {
        size_t end = 0;    // just past the reference, or where reading stopped
        std::string fault; // why the reference is refused; empty when it is sound
        bool ok() const { return fault.empty(); }
    };

    // The character reference whose "&#" starts at text[at].
    static Result read(std::string_view text, size_t at);
};
