#pragma once

#include "model/PlistCheckFault.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The character rules of the macro plist check, and the small text helpers its parts share: which
// characters a macro plist may hold, UTF-8 reading and writing, and the forms faults are told in.
class PlistCharacters
{
public:
    // True for a character XML 1.0 allows.
    static bool isXmlChar(uint32_t c);
    // True for XML's white space: space, tab, line feed, carriage return. Inline: the scanner asks it of
    // nearly every byte of markup.
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    // True when text holds only white space.
    static bool isBlank(std::string_view text);
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    // Compares ASCII letters without regard to case.
    static bool equalsIgnoringCase(std::string_view a, std::string_view b);

    // "U+00E9" for c.
    static std::string codePoint(uint32_t c);
    // At most 40 bytes of text for a message, cut at a character boundary.
    static std::string excerpt(std::string_view text);

    // Appends c to out in UTF-8.
    static void appendUtf8(std::string& out, uint32_t c);
    // Length of the UTF-8 sequence at s[i], its code point in c; 0 for a malformed or overlong sequence, a
    // surrogate or a code point beyond U+10FFFF.
    static size_t utf8At(std::string_view s, size_t i, uint32_t& c);

    // Why character c, at offset at, may not stand in the text; no fault when it may.
    static PlistCheckFault characterFault(uint32_t c, long long at);
    // The first byte of text that is not UTF-8 or a character that may not stand there; offsets are shifted
    // by shift.
    static PlistCheckFault checkUtf8(std::string_view text, long long shift);
};
