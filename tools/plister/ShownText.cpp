/*
 * Turns raw bytes into text that is fit for a message. Printable ASCII is copied, a complete and
 * valid UTF-8 character is kept whole, and every other byte becomes an escape. utf8Length
 * validates one character at a time. of walks the input piece by piece and stops before the first
 * piece that would push the output past limit.
 */
#include "ShownText.h"

namespace
{

// The length of the valid UTF-8 character at text[i] (shortest form, no surrogates), else 0.
std::size_t utf8Length(const std::string& text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF; // the bounds of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // A lead byte of E0 needs a second byte of at least A0, which rejects overlong forms; ED
        // allows at most 9F, which keeps out the surrogates U+D800 to U+DFFF.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 needs at least 90 to avoid overlong forms; F4 allows at most 8F, so nothing goes
        // above U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The bounds test comes first, so a sequence cut off at the end is never read past the string
    // and is escaped byte by byte.
    if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    }
    return length;
}

std::string escaped(unsigned char c)
{
    static const char hex[] = "0123456789ABCDEF";
    switch (c) {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        return std::string("\\x") + hex[c >> 4] + hex[c & 0xF];
    }
}

} // namespace

std::string ShownText::of(const std::string& bytes, std::size_t limit)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        std::string piece;
        if (c >= 0x20 && c < 0x7F) {
            piece.assign(1, static_cast<char>(c));
            ++i;
        } else if (const std::size_t length = c >= 0x80 ? utf8Length(bytes, i) : 0; length > 0) {
            piece = bytes.substr(i, length);
            i += length;
        } else {
            piece = escaped(c);
            ++i;
        }
        // A piece is never split. For example, with limit 5, out "abcd" and the next piece "\x01"
        // (4 bytes), the result is "abcd…".
        if (out.size() + piece.size() > limit)
            return out + "…";
        out += piece;
    }
    return out;
}
