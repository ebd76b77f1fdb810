/*
 * Finds the first place where text is not XML 1.0 text. findProblem scans from the start:
 * printable ASCII is skipped, ASCII controls are checked with isXmlChar, and multibyte sequences
 * are decoded and checked for length, overlong form and range before the code point itself is
 * checked. problem joins the phrase with its byte offset.
 */
#include "XmlText.h"

#include <cstdio>

namespace
{

bool isXmlChar(unsigned code)
{
    if (code < 0x20)
        return code == 0x09 || code == 0x0A || code == 0x0D;
    // Excludes the surrogates D800 to DFFF and the two code points FFFE and FFFF.
    return code <= 0xD7FF || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

std::string hex(unsigned value, int digits, const char* prefix)
{
    char buffer[16];
    // The value is zero-padded to at least digits places, but wider values are not cut: hex(0x1F,
    // 4, "U+") gives "U+001F", and 0x10FFFF gives "U+10FFFF".
    std::snprintf(buffer, sizeof buffer, "%s%0*X", prefix, digits, value);
    return buffer;
}

// The first fault of text from its start: sets offset and the phrase; false when there is none.
bool findProblem(const std::string& text, std::size_t& offset, std::string& phrase)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned lead = bytes[i];
        if (lead >= 0x20 && lead < 0x80) {
            ++i;
            continue;
        }
        if (lead < 0x80) {
            if (!isXmlChar(lead)) {
                offset = i;
                phrase = "the control character " + hex(lead, 4, "U+") + ", which XML 1.0 does not allow,";
                return true;
            }
            ++i;
            continue;
        }
        // Sequence length and the smallest code point it may encode (shorter forms are overlong).
        std::size_t length = 0;
        unsigned code = 0;
        unsigned minimum = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, code = lead & 0x1F, minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, code = lead & 0x0F, minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, code = lead & 0x07, minimum = 0x10000;
        }
        // A lead byte of 80 to C1 or F5 to FF leaves length at 0 and so counts as invalid, as does
        // a sequence that runs past the end.
        bool valid = length > 0 && i + length <= size;
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (bytes[i + k] & 0xC0) == 0x80;
            // E2 82 AC accumulates 0x2, then 0x82, then 0x20AC, which is at least 0x800 and so is
            // accepted.
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        // E0 80 80 decodes to 0, below 0x800, so it is overlong; F4 90 80 80 decodes to 0x110000,
        // which is out of range.
        if (!valid || code < minimum || code > 0x10FFFF) {
            offset = i;
            phrase = "the byte " + hex(lead, 2, "0x") + ", which is not valid UTF-8,";
            return true;
        }
        // A surrogate such as ED A0 80 decodes to U+D800 and is reported here as a character XML
        // forbids, not as a bad byte.
        if (!isXmlChar(code)) {
            offset = i;
            phrase = "the character " + hex(code, 4, "U+") +
                     (code >= 0xD800 && code <= 0xDFFF ? " (a lone surrogate)" : "") +
                     ", which XML 1.0 does not allow,";
            return true;
        }
        i += length;
    }
    return false;
}

} // namespace

std::string XmlText::problem(const std::string& text)
{
    std::size_t offset = 0;
    std::string phrase;
    if (!findProblem(text, offset, phrase))
        return {};
    // For example: "the byte 0xFF, which is not valid UTF-8, at byte 3".
    return phrase + " at byte " + std::to_string(offset);
}
