#include "XmlText.h"

#include <cstdio>
#include <initializer_list>

namespace
{

bool startsWith(const std::string& text, const char* prefix, std::size_t length)
{
    return text.compare(0, length, prefix, length) == 0;
}

// The value of the encoding pseudo-attribute of the XML declaration at the start of text; empty when
// there is none.
std::string declaredEncoding(const std::string& text)
{
    const std::size_t start = startsWith(text, "\xEF\xBB\xBF", 3) ? 3 : 0;
    if (text.compare(start, 5, "<?xml") != 0)
        return {};
    const std::size_t end = text.find("?>", start);
    const std::size_t at = text.find("encoding", start);
    if (end == std::string::npos || at == std::string::npos || at > end)
        return {};
    std::size_t p = text.find_first_of("\"'", at);
    if (p == std::string::npos || p > end)
        return {};
    const std::size_t close = text.find(text[p], p + 1);
    if (close == std::string::npos || close > end)
        return {};
    return text.substr(p + 1, close - p - 1);
}

std::string lowerCase(std::string name)
{
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

bool isOneOf(const std::string& name, std::initializer_list<const char*> names)
{
    for (const char* candidate : names) {
        if (name == candidate)
            return true;
    }
    return false;
}

bool isXmlChar(unsigned code)
{
    if (code < 0x20)
        return code == 0x09 || code == 0x0A || code == 0x0D;
    return code <= 0xD7FF || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

std::string hex(unsigned value, int digits, const char* prefix)
{
    char buffer[16];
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
        bool valid = length > 0 && i + length <= size;
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (bytes[i + k] & 0xC0) == 0x80;
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        if (!valid || code < minimum || code > 0x10FFFF) {
            offset = i;
            phrase = "the byte " + hex(lead, 2, "0x") + ", which is not valid UTF-8,";
            return true;
        }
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
    return phrase + " at byte " + std::to_string(offset);
}

bool XmlText::decode(std::string& text, std::string& error)
{
    const bool bigEndianMark = startsWith(text, "\xFE\xFF", 2);
    const bool littleEndianMark = startsWith(text, "\xFF\xFE", 2);
    if (startsWith(text, "\x00\x00\xFE\xFF", 4) || startsWith(text, "\xFF\xFE\x00\x00", 4) ||
        startsWith(text, "\x00\x00\x00<", 4) || startsWith(text, "<\x00\x00\x00", 4)) {
        error = "the file is in UTF-32, which plister does not convert";
        return false;
    }
    // Without a mark, UTF-16 shows in the zero byte beside the first "<".
    if (bigEndianMark || littleEndianMark || startsWith(text, "\x00<", 2) || startsWith(text, "<\x00", 2)) {
        const bool bigEndian = bigEndianMark || startsWith(text, "\x00<", 2);
        std::string out;
        if (!fromUtf16(text.substr(bigEndianMark || littleEndianMark ? 2 : 0), bigEndian, out, error))
            return false;
        text = std::move(out);
        return true;
    }
    if (startsWith(text, "\xEF\xBB\xBF", 3))
        return true;
    const std::string declared = declaredEncoding(text);
    const std::string encoding = lowerCase(declared);
    if (encoding.empty() || isOneOf(encoding, {"utf-8", "utf8"}))
        return true;
    if (isOneOf(encoding, {"us-ascii", "ascii"})) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (static_cast<unsigned char>(text[i]) >= 0x80) {
                error = "the file is declared US-ASCII but holds the byte " +
                        hex(static_cast<unsigned char>(text[i]), 2, "0x") + " at byte " + std::to_string(i);
                return false;
            }
        }
        return true;
    }
    if (isOneOf(encoding, {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "latin-1", "l1"})) {
        text = fromLatin1(text);
        return true;
    }
    if (isOneOf(encoding, {"windows-1252", "cp1252", "x-cp1252"})) {
        text = fromWindows1252(text);
        return true;
    }
    if (encoding.compare(0, 6, "utf-16") == 0 || encoding.compare(0, 3, "ucs") == 0)
        error = "the file is declared " + declared + " but is not written in it";
    else
        error = "the file is declared in the encoding \"" + declared + "\", which plister does not convert";
    return false;
}

std::string XmlText::fromLatin1(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes)
        XmlText::appendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

std::string XmlText::fromWindows1252(const std::string& bytes)
{
    static const unsigned short high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        const unsigned byte = static_cast<unsigned char>(c);
        XmlText::appendUtf8(out, byte >= 0x80 && byte <= 0x9F ? high[byte - 0x80] : byte);
    }
    return out;
}

bool XmlText::fromUtf16(const std::string& bytes, bool bigEndian, std::string& out, std::string& error)
{
    if (bytes.size() % 2 != 0) {
        error = "the file is not valid UTF-16: it has an odd number of bytes";
        return false;
    }
    out.clear();
    out.reserve(bytes.size());
    auto unitAt = [&](std::size_t i) {
        const unsigned first = static_cast<unsigned char>(bytes[i]);
        const unsigned second = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (first << 8) | second : (second << 8) | first;
    };
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        unsigned code = unitAt(i);
        if (code >= 0xD800 && code <= 0xDBFF && i + 2 < bytes.size()) {
            const unsigned low = unitAt(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        if (code >= 0xD800 && code <= 0xDFFF) {
            error = "the file is not valid UTF-16: an unpaired surrogate at byte " + std::to_string(i);
            return false;
        }
        XmlText::appendUtf8(out, code);
    }
    return true;
}

void XmlText::appendUtf8(std::string& out, unsigned code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}
