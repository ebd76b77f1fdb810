#include "model/PlistCharacters.h"

#include <cstdio>
#include <cstring>

using Fault = PlistCheckFault;
using Offset = long long;

namespace
{

// Whether the 8 bytes at p are all printable ASCII (0x20 to 0x7F), eight at a time: a byte below 0x20
// borrows when 0x20 is taken from it, which sets its top bit (and may flag the next byte too, which
// only sends it the slow way), and a byte from 0x80 up has its top bit set already.
bool allPrintableAscii(const char* p)
{
    uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    constexpr uint64_t topBits = 0x8080808080808080ull;
    return ((word | (word - 0x2020202020202020ull)) & topBits) == 0;
}

} // namespace

bool PlistCharacters::isXmlChar(uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

bool PlistCharacters::isBlank(std::string_view text)
{
    for (char c : text) {
        if (!isSpace(c))
            return false;
    }
    return true;
}

bool PlistCharacters::equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::string PlistCharacters::codePoint(uint32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", unsigned(c));
    return text;
}

std::string PlistCharacters::excerpt(std::string_view text)
{
    if (text.size() <= 40)
        return std::string(text);
    size_t end = 40;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end)) + "...";
}

void PlistCharacters::appendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

size_t PlistCharacters::utf8At(std::string_view s, size_t i, uint32_t& c)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char first = byte(0);
    size_t n = 0;
    uint32_t least = 0;
    if (first < 0x80) {
        c = first;
        return 1;
    } else if ((first & 0xE0) == 0xC0) {
        n = 2, c = first & 0x1F, least = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        n = 3, c = first & 0x0F, least = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        n = 4, c = first & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (n > s.size() - i)
        return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(k) & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (byte(k) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return n;
}

// Why character c may not stand in the text, or no fault. Besides what XML 1.0 forbids, U+FEFF is refused
// past the byte order mark: Qt drops it from the start of a text, so Branwick would read a key or name
// other than every other reader does.
PlistCheckFault PlistCharacters::characterFault(uint32_t c, Offset at)
{
    if (!isXmlChar(c))
        return Fault::at("the character " + codePoint(c) + ", which XML 1.0 forbids", at);
    if (c == 0xFEFF)
        return Fault::at("the character U+FEFF (a byte order mark) inside the text", at);
    return {};
}

PlistCheckFault PlistCharacters::checkUtf8(std::string_view text, Offset shift)
{
    for (size_t i = 0; i < text.size();) {
        // Printable ASCII and the three allowed controls, nearly all of any macro file, need no decoding.
        if (text.size() - i >= 8 && allPrintableAscii(text.data() + i)) {
            i += 8;
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte >= 0x20 && byte < 0x80) || byte == '\n' || byte == '\t' || byte == '\r') {
            ++i;
            continue;
        }
        uint32_t c = 0;
        const size_t n = utf8At(text, i, c);
        if (n == 0)
            return Fault::at("bytes that are not UTF-8", Offset(i) + shift);
        Fault problem = characterFault(c, Offset(i) + shift);
        if (problem.found())
            return problem;
        i += n;
    }
    return {};
}
