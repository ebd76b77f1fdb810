/*
 * Reads a decimal or hexadecimal character reference whose "&#" starts at text[at] and turns its
 * digits into a code point. It refuses the reference when there is no digit or no closing ";",
 * when XML 1.0 forbids the character, or when it is U+FEFF. The returned end lets the caller carry
 * on past what was read.
 */
#include "model/PlistCharacterReference.h"

#include "model/PlistCharacters.h"

#include <cstdint>

PlistCharacterReference::Result PlistCharacterReference::read(std::string_view text, size_t at)
{
    size_t i = at + 2;
    const auto peek = [&] { return i < text.size() ? text[i] : '\0'; };
    // Only a lowercase x marks hex, so "&#X41;" reads no digits and is malformed.
    const bool hex = peek() == 'x';
    i += hex;
    uint32_t value = 0;
    size_t digits = 0;
    for (; i < text.size(); ++i, ++digits) {
        const char c = text[i];
        int digit = -1;
        if (PlistCharacters::isDigit(c))
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            break;
        // Past the last code point the value only has to stay too large.
        if (value <= 0x10FFFF)
            value = value * (hex ? 16 : 10) + uint32_t(digit);
    }
    if (digits == 0 || peek() != ';')
        return {i, "a malformed character reference"};
    ++i;
    if (!PlistCharacters::isXmlChar(value)) {
        return {i, "a reference to a character XML 1.0 forbids (" +
                       std::string(text.substr(at, i - at).substr(0, 16)) + ")"};
    }
    if (value == 0xFEFF)
        return {i, "a reference to U+FEFF (a byte order mark)"};
    return {i, {}};
}
