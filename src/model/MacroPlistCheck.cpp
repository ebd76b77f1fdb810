#include "model/MacroPlistCheck.h"

#include <pugixml.hpp>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{

enum class Mode { File, Fragment };

using Result = MacroPlistCheck::Result;
using Offset = long long;

// A fault found in the UTF-8 text being checked; at is an offset in that text, -1 for none.
struct Fault {
    std::string reason;
    Offset at = -1;
    bool found() const { return !reason.empty(); }
};

Fault fault(std::string reason, Offset at)
{
    return {std::move(reason), at};
}

bool isXmlChar(uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isBlank(std::string_view text)
{
    for (char c : text) {
        if (!isSpace(c))
            return false;
    }
    return true;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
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

std::string codePoint(uint32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", unsigned(c));
    return text;
}

// At most 40 bytes of text for a message, cut at a character boundary.
std::string excerpt(std::string_view text)
{
    if (text.size() <= 40)
        return std::string(text);
    size_t end = 40;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end)) + "...";
}

void appendUtf8(std::string& out, uint32_t c)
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

// Length of the UTF-8 sequence at s[i], its code point in c; 0 for a malformed or overlong sequence, a
// surrogate or a code point beyond U+10FFFF.
size_t utf8At(std::string_view s, size_t i, uint32_t& c)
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
Fault characterFault(uint32_t c, Offset at)
{
    if (!isXmlChar(c))
        return fault("the character " + codePoint(c) + ", which XML 1.0 forbids", at);
    if (c == 0xFEFF)
        return fault("the character U+FEFF (a byte order mark) inside the text", at);
    return {};
}

// The UTF-8 text to check, made from the checked bytes, and where each of its bytes came from.
struct Decoded {
    std::string text;
    std::vector<Offset> origin; // source offset of each byte of text; empty when text is the source
    Offset shift = 0;           // with origin empty: source offset of text[0] (the length of a BOM)
    Offset sourceSize = 0;

    // Adds character c, found at source offset at, when it may stand in the text.
    Fault append(uint32_t c, Offset at)
    {
        Fault problem = characterFault(c, at);
        if (problem.found())
            return problem;
        const size_t before = text.size();
        appendUtf8(text, c);
        origin.insert(origin.end(), text.size() - before, at);
        return {};
    }

    Offset sourceOffset(Offset at) const
    {
        if (at < 0)
            return -1;
        if (at >= Offset(text.size()))
            return sourceSize;
        return origin.empty() ? at + shift : origin[size_t(at)];
    }
};

Fault checkUtf8(std::string_view text, Offset shift)
{
    for (size_t i = 0; i < text.size();) {
        uint32_t c = 0;
        const size_t n = utf8At(text, i, c);
        if (n == 0)
            return fault("bytes that are not UTF-8", Offset(i) + shift);
        Fault problem = characterFault(c, Offset(i) + shift);
        if (problem.found())
            return problem;
        i += n;
    }
    return {};
}

// The value of the encoding pseudo-attribute of an XML declaration at the start of text, or empty. Only
// finds the name; the declaration's syntax is checked with the rest of the markup.
std::string_view declaredEncoding(std::string_view text)
{
    if (text.substr(0, 5) != "<?xml")
        return {};
    const std::string_view declaration = text.substr(0, text.find("?>"));
    size_t i = declaration.find("encoding");
    if (i == std::string_view::npos)
        return {};
    i += 8;
    while (i < declaration.size() && (isSpace(declaration[i]) || declaration[i] == '='))
        ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
        return {};
    const size_t end = declaration.find(declaration[i], i + 1);
    if (end == std::string_view::npos)
        return {};
    return declaration.substr(i + 1, end - i - 1);
}

Fault decodeUtf16(std::string_view bytes, bool bigEndian, Decoded& out)
{
    out.origin.reserve(bytes.size());
    const auto unitAt = [&](size_t i) {
        const unsigned a = static_cast<unsigned char>(bytes[i]);
        const unsigned b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    if (bytes.size() % 2 != 0)
        return fault("UTF-16 text with an odd number of bytes", Offset(bytes.size()) - 1);
    for (size_t i = 2; i < bytes.size();) {
        uint32_t c = unitAt(i);
        size_t n = 2;
        if (c >= 0xD800 && c <= 0xDBFF && i + 4 <= bytes.size()) {
            const uint32_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                n = 4;
            }
        }
        if (c >= 0xD800 && c <= 0xDFFF)
            return fault("an unpaired UTF-16 surrogate", Offset(i));
        Fault problem = out.append(c, Offset(i));
        if (problem.found())
            return problem;
        i += n;
    }
    const std::string_view declared = declaredEncoding(out.text);
    if (!declared.empty() && !equalsIgnoringCase(declared, "UTF-16"))
        return fault("UTF-16 text that declares the encoding " + excerpt(declared), -1);
    return {};
}

Fault decodeLatin1(std::string_view bytes, Decoded& out)
{
    out.origin.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint32_t c = static_cast<unsigned char>(bytes[i]);
        Fault problem = out.append(c, Offset(i));
        if (problem.found())
            return problem;
    }
    return {};
}

// Turns the bytes of a whole file into UTF-8 text, in the encodings that pugixml, plister and other plist
// readers agree on; offsets in a fault are source offsets.
Fault decode(std::string_view bytes, Decoded& out)
{
    out.sourceSize = Offset(bytes.size());
    const auto starts = [&](std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; };
    using namespace std::string_view_literals;
    if (starts("\x00\x00\xFE\xFF"sv) || starts("\xFF\xFE\x00\x00"sv) || starts("\x00\x00\x00<"sv) ||
        starts("<\x00\x00\x00"sv))
        return fault("UTF-32 text, which plist readers need not read", 0);
    if (starts("\xFE\xFF"sv) || starts("\xFF\xFE"sv))
        return decodeUtf16(bytes, starts("\xFE\xFF"sv), out);
    if (starts("\x00<"sv) || starts("<\x00"sv))
        return fault("UTF-16 text without a byte order mark", 0);

    const bool bom = starts("\xEF\xBB\xBF"sv);
    const std::string_view declared = declaredEncoding(bytes.substr(bom ? 3 : 0));
    const auto declaredAs = [&](std::string_view name) { return equalsIgnoringCase(declared, name); };
    if (!bom && (declaredAs("ISO-8859-1") || declaredAs("latin1")))
        return decodeLatin1(bytes, out);
    if (!bom && declaredAs("US-ASCII")) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (static_cast<unsigned char>(bytes[i]) >= 0x80)
                return fault("a byte above 127 in text declared US-ASCII", Offset(i));
        }
    } else if (!declared.empty() && !declaredAs("UTF-8")) {
        // pugixml would read such a file as UTF-8 while other readers convert it: they would disagree.
        return fault("the encoding " + excerpt(declared) + ", which Branwick does not read", -1);
    }
    out.shift = bom ? 3 : 0;
    out.text.assign(bytes.substr(size_t(out.shift)));
    return checkUtf8(out.text, out.shift);
}

// Deeper nesting than any macro file needs; readers that recurse (the item reader, TeXShop's) could run out
// of stack on far deeper files.
constexpr size_t maxDepth = 100;

bool isContainer(std::string_view name)
{
    return name == "plist" || name == "dict" || name == "array";
}

// A strict reading of the markup, in the ways pugixml is lenient or blind: the declaration's and the
// DOCTYPE's syntax and place, comments and CDATA sections and where they stand, references, attribute
// values, text outside the top element. The elements' names and nesting are checked on pugixml's tree.
class MarkupScanner
{
public:
    MarkupScanner(std::string_view text, Mode mode) : m_s(text), m_mode(mode) {}

    // The first fault in the text, or none.
    Fault run()
    {
        if (m_mode == Mode::File && m_s.substr(0, 5) == "<?xml" &&
            (m_s.size() == 5 || isSpace(m_s[5]) || m_s[5] == '?'))
            declaration();
        while (!m_fault.found() && m_i < m_s.size()) {
            if (m_s[m_i] == '<')
                markup();
            else
                text();
        }
        if (m_fault.found())
            return m_fault;
        if (!m_rootSeen)
            return fault("no element", Offset(m_s.size()));
        if (!m_open.empty())
            return fault("<" + std::string(m_open.back()) + "> is not closed", Offset(m_s.size()));
        return {};
    }

private:
    char peek() const { return m_i < m_s.size() ? m_s[m_i] : '\0'; }
    bool startsWith(std::string_view prefix) const { return m_s.substr(m_i, prefix.size()) == prefix; }
    std::string top() const { return "<" + std::string(m_open.back()) + ">"; }

    void fail(std::string reason, size_t at)
    {
        if (!m_fault.found())
            m_fault = fault(std::move(reason), Offset(at));
    }

    bool space()
    {
        const size_t start = m_i;
        while (m_i < m_s.size() && isSpace(m_s[m_i]))
            ++m_i;
        return m_i > start;
    }

    // A name made of ASCII name characters and any non-ASCII ones; the names that matter are compared
    // with fixed ones afterwards, so a looser set than XML's does no harm.
    bool name(std::string_view& out)
    {
        const auto nameChar = [](char c, bool first) {
            const auto u = static_cast<unsigned char>(c);
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || u >= 0x80 ||
                   (!first && (isDigit(c) || c == '-' || c == '.'));
        };
        const size_t start = m_i;
        while (m_i < m_s.size() && nameChar(m_s[m_i], m_i == start))
            ++m_i;
        out = m_s.substr(start, m_i - start);
        return !out.empty();
    }

    // A quoted value starting at m_i, which must hold no "<"; references in it are checked when
    // withReferences is set.
    bool quoted(std::string_view& value, bool withReferences)
    {
        const char quote = peek();
        if (quote != '"' && quote != '\'')
            return false;
        const size_t start = ++m_i;
        while (m_i < m_s.size() && m_s[m_i] != quote) {
            if (m_s[m_i] == '<') {
                fail("a < inside an attribute value", m_i);
                return false;
            }
            if (withReferences && m_s[m_i] == '&') {
                if (!reference())
                    return false;
            } else {
                ++m_i;
            }
        }
        if (m_i >= m_s.size())
            return false;
        value = m_s.substr(start, m_i++ - start);
        return true;
    }

    // name = "value" inside the XML declaration.
    bool pseudoAttribute(std::string_view attribute, std::string_view& value)
    {
        if (!startsWith(attribute))
            return false;
        m_i += attribute.size();
        space();
        if (peek() != '=')
            return false;
        ++m_i;
        space();
        return quoted(value, false);
    }

    void declaration()
    {
        m_i = 5;
        space();
        std::string_view value;
        if (!pseudoAttribute("version", value))
            return fail("an XML declaration without a version", m_i);
        if (value != "1.0")
            return fail("XML version " + excerpt(value) + ", not 1.0", m_i);
        bool spaced = space();
        if (spaced && startsWith("encoding")) {
            if (!pseudoAttribute("encoding", value) || value.empty())
                return fail("a malformed encoding in the XML declaration", m_i);
            spaced = space();
        }
        if (spaced && startsWith("standalone")) {
            if (!pseudoAttribute("standalone", value) || (value != "yes" && value != "no"))
                return fail("a malformed standalone in the XML declaration", m_i);
            space();
        }
        if (!startsWith("?>"))
            return fail("a malformed XML declaration", m_i);
        m_i += 2;
    }

    void markup()
    {
        const size_t start = m_i;
        if (startsWith("<!--"))
            return comment();
        if (startsWith("<![CDATA["))
            return cdata();
        if (startsWith("<!DOCTYPE"))
            return doctype();
        if (startsWith("<!ENTITY"))
            return fail("an entity declaration", start);
        if (startsWith("<!"))
            return fail("a markup declaration", start);
        const char afterXml = start + 5 < m_s.size() ? m_s[start + 5] : '\0';
        if (startsWith("<?xml") && (isSpace(afterXml) || afterXml == '?'))
            return fail(m_mode == Mode::Fragment ? "an XML declaration"
                                                 : "an XML declaration not at the start",
                        start);
        if (startsWith("<?"))
            return fail("a processing instruction", start);
        if (startsWith("</"))
            return endTag();
        startTag();
    }

    void comment()
    {
        const size_t start = m_i;
        if (m_mode == Mode::Fragment)
            return fail("a comment", start);
        // Inside a text a comment splits it: pugixml would read only the part in front of it.
        if (!m_open.empty() && !isContainer(m_open.back()))
            return fail("a comment inside " + top(), start);
        const size_t dashes = m_s.find("--", start + 4);
        if (dashes == std::string_view::npos)
            return fail("a comment that is not closed", start);
        if (dashes + 2 >= m_s.size() || m_s[dashes + 2] != '>')
            return fail("\"--\" inside a comment", dashes);
        m_i = dashes + 3;
    }

    void cdata()
    {
        const size_t start = m_i;
        if (m_mode == Mode::Fragment)
            return fail("a CDATA section", start);
        if (m_open.empty() || (m_open.back() != "key" && m_open.back() != "string"))
            return fail(m_open.empty() ? "a CDATA section outside the top element"
                                       : "a CDATA section inside " + top(),
                        start);
        const size_t end = m_s.find("]]>", start + 9);
        if (end == std::string_view::npos)
            return fail("a CDATA section that is not closed", start);
        m_i = end + 3;
    }

    // A public or system identifier, of the characters XML allows in a public one. A system identifier
    // may hold more by XML's rules, but "&" and "%" there already trip Qt's reader.
    bool identifier(bool isPublic)
    {
        const size_t start = m_i;
        std::string_view value;
        if (!quoted(value, false))
            return false;
        for (char c : value) {
            const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) ||
                                 (c != '\t' && isSpace(c)) || std::strchr("-'()+,./:=?;!*#@$_", c) ||
                                 (isPublic && c == '%');
            if (!allowed) {
                m_i = start;
                return false;
            }
        }
        return true;
    }

    void doctype()
    {
        const size_t start = m_i;
        if (m_mode == Mode::Fragment)
            return fail("a DOCTYPE", start);
        if (!m_open.empty())
            return fail("a DOCTYPE inside " + top(), start);
        if (m_rootSeen)
            return fail("a DOCTYPE after the top element", start);
        if (m_doctypeSeen)
            return fail("a second DOCTYPE", start);
        m_doctypeSeen = true;
        m_i += 9;
        std::string_view root;
        if (!space() || !name(root))
            return fail("a DOCTYPE without a name", m_i);
        if (root != "plist")
            return fail("a DOCTYPE for <" + excerpt(root) + ">, not <plist>", start);
        if (space() && (startsWith("PUBLIC") || startsWith("SYSTEM"))) {
            const bool isPublic = startsWith("PUBLIC");
            m_i += 6;
            if (!space() || !identifier(isPublic) || (isPublic && (!space() || !identifier(false))))
                return fail("a malformed DOCTYPE identifier", m_i);
            space();
        }
        if (peek() == '[')
            return fail("a DOCTYPE with declarations of its own, which can define entities", m_i);
        if (peek() != '>')
            return fail("a malformed DOCTYPE", m_i);
        ++m_i;
    }

    void startTag()
    {
        const size_t start = m_i++;
        std::string_view element;
        if (!name(element))
            return fail("a < that starts no tag (write &lt;)", start);
        if (m_rootClosed)
            return fail("a second element after the top element", start);
        m_rootSeen = true;
        std::vector<std::string_view> attributes;
        for (;;) {
            const bool spaced = space();
            if (startsWith("/>")) {
                m_i += 2;
                m_rootClosed = m_open.empty();
                return;
            }
            if (peek() == '>') {
                ++m_i;
                if (m_open.size() == maxDepth)
                    return fail("elements nested more than " + std::to_string(maxDepth) + " deep", start);
                m_open.push_back(element);
                return;
            }
            std::string_view attribute;
            const size_t at = m_i;
            if (!spaced || !name(attribute))
                return fail("a malformed tag <" + excerpt(element) + ">", at);
            for (std::string_view seen : attributes) {
                if (seen == attribute)
                    return fail("the attribute " + excerpt(attribute) + " twice", at);
            }
            attributes.push_back(attribute);
            space();
            std::string_view value;
            if (peek() != '=')
                return fail("a malformed tag <" + excerpt(element) + ">", m_i);
            ++m_i;
            space();
            if (!quoted(value, true))
                return fail("a malformed attribute value", m_i);
        }
    }

    void endTag()
    {
        const size_t start = m_i;
        m_i += 2;
        std::string_view element;
        if (!name(element))
            return fail("a malformed end tag", start);
        space();
        if (peek() != '>')
            return fail("a malformed end tag </" + excerpt(element) + ">", m_i);
        ++m_i;
        if (m_open.empty())
            return fail("the end tag </" + excerpt(element) + "> with no element open", start);
        if (m_open.back() != element)
            return fail("</" + excerpt(element) + "> where </" + std::string(m_open.back()) + "> belongs",
                        start);
        m_open.pop_back();
        m_rootClosed = m_open.empty();
    }

    // Character data up to the next "<".
    void text()
    {
        while (!m_fault.found() && m_i < m_s.size() && m_s[m_i] != '<') {
            const char c = m_s[m_i];
            if (m_open.empty() && !isSpace(c))
                return fail(m_rootSeen ? "text after the top element" : "text before the top element", m_i);
            if (c == '&')
                reference();
            else if (c == ']' && startsWith("]]>"))
                return fail("\"]]>\" in text", m_i);
            else
                ++m_i;
        }
    }

    // A reference at m_i: one of the five predefined entities, or a character XML 1.0 allows.
    bool reference()
    {
        const size_t start = m_i++;
        if (peek() == '#') {
            ++m_i;
            const bool hex = peek() == 'x';
            m_i += hex;
            uint32_t value = 0;
            size_t digits = 0;
            for (; m_i < m_s.size(); ++m_i, ++digits) {
                const char c = m_s[m_i];
                int digit = -1;
                if (isDigit(c))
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
            if (digits == 0 || peek() != ';') {
                fail("a malformed character reference", start);
                return false;
            }
            ++m_i;
            if (!isXmlChar(value)) {
                fail("a reference to a character XML 1.0 forbids (" +
                         std::string(m_s.substr(start, m_i - start).substr(0, 16)) + ")",
                     start);
                return false;
            }
            if (value == 0xFEFF) {
                fail("a reference to U+FEFF (a byte order mark)", start);
                return false;
            }
            return true;
        }
        std::string_view entity;
        if (!name(entity) || peek() != ';') {
            fail("a bare & (write &amp;)", start);
            return false;
        }
        ++m_i;
        for (const char* predefined : {"lt", "gt", "amp", "quot", "apos"}) {
            if (entity == predefined)
                return true;
        }
        fail("a reference to the undeclared entity &" + excerpt(entity) + ";", start);
        return false;
    }

    std::string_view m_s;
    Mode m_mode;
    size_t m_i = 0;
    std::vector<std::string_view> m_open; // names of the elements open at m_i, outermost first
    bool m_rootSeen = false;
    bool m_rootClosed = false;
    bool m_doctypeSeen = false;
    Fault m_fault;
};

Offset offsetOf(pugi::xml_node node)
{
    // pugixml gives the offset of an element's name; the fault is its tag.
    const ptrdiff_t at = node.offset_debug();
    return at > 0 && node.type() == pugi::node_element ? at - 1 : at;
}

std::string tag(pugi::xml_node element)
{
    return "<" + excerpt(element.name()) + ">";
}

bool isInteger(std::string_view text)
{
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        text.remove_prefix(1);
    while (text.size() > 1 && text[0] == '0')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    for (char c : text) {
        if (!isDigit(c))
            return false;
    }
    // Readers keep integers in 64 bits, signed or (when positive) unsigned.
    const std::string_view limit = negative ? "9223372036854775808" : "18446744073709551615";
    return text.size() < limit.size() || (text.size() == limit.size() && text <= limit);
}

bool isReal(std::string_view text)
{
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        text.remove_prefix(1);
    for (const char* word : {"nan", "inf", "infinity"}) {
        if (equalsIgnoringCase(text, word))
            return true;
    }
    size_t i = 0;
    const auto digits = [&] {
        const size_t start = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        return i - start;
    };
    size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == text.size();
}

// The form every plist writer uses: 2024-02-29T13:05:00Z.
bool isDate(std::string_view text)
{
    static const char form[] = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != sizeof form - 1)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (form[i] == 'd' ? !isDigit(text[i]) : text[i] != form[i])
            return false;
    }
    const auto number = [&](size_t at, size_t n) {
        int value = 0;
        for (size_t i = at; i < at + n; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int monthDays[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month >= 1 && month <= 12 && day >= 1 && day <= monthDays[month - 1] && number(11, 2) <= 23 &&
           number(14, 2) <= 59 && number(17, 2) <= 59;
}

// Base64 with layout whitespace anywhere and "=" padding only at the end.
bool isBase64(std::string_view text)
{
    size_t symbols = 0;
    size_t padding = 0;
    for (char c : text) {
        if (isSpace(c))
            continue;
        const bool letter =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '+' || c == '/';
        if (c == '=')
            ++padding;
        else if (!letter || padding > 0)
            return false;
        ++symbols;
    }
    return symbols % 4 == 0 && padding <= 2;
}

// The text of a key or a value element: empty, or its one text or CDATA child.
Fault textOf(pugi::xml_node element, std::string_view& text)
{
    text = {};
    size_t n = 0;
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_element)
            return fault(tag(child) + " inside " + tag(element), offsetOf(child));
        if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata)
            return fault("markup other than text inside " + tag(element), offsetOf(child));
        text = child.value();
        ++n;
    }
    if (n > 1)
        return fault(tag(element) + " holding more than one text", offsetOf(element));
    return {};
}

// Checks one element below the top (its kind, attributes and content) and adds its child elements to
// todo.
Fault checkElement(pugi::xml_node element, std::vector<pugi::xml_node>& todo)
{
    const std::string_view name = element.name();
    if (const pugi::xml_attribute attribute = element.first_attribute())
        return fault("the attribute " + excerpt(attribute.name()) + " on " + tag(element), offsetOf(element));

    if (name == "dict" || name == "array") {
        const bool dict = name == "dict";
        size_t n = 0;
        pugi::xml_node key;
        for (pugi::xml_node child : element.children()) {
            switch (child.type()) {
            case pugi::node_comment:
                continue;
            case pugi::node_pcdata:
                if (isBlank(child.value()))
                    continue;
                return fault("text inside " + tag(element), offsetOf(child));
            case pugi::node_element:
                break;
            default:
                return fault("markup other than elements inside " + tag(element), offsetOf(child));
            }
            const bool isKey = std::strcmp(child.name(), "key") == 0;
            if (!dict && isKey)
                return fault("a <key> inside an <array>", offsetOf(child));
            if (dict && n % 2 == 0 && !isKey)
                return fault(tag(child) + " where a <key> belongs", offsetOf(child));
            if (dict && n % 2 == 1 && isKey)
                return fault("the key \"" + excerpt(key.child_value()) + "\" without a value", offsetOf(key));
            if (isKey)
                key = child;
            todo.push_back(child);
            ++n;
        }
        if (dict && n % 2 == 1)
            return fault("the key \"" + excerpt(key.child_value()) + "\" without a value", offsetOf(key));
        return {};
    }
    if (name == "plist")
        return fault("a <plist> inside " + tag(element.parent()), offsetOf(element));
    if (name == "true" || name == "false") {
        if (element.first_child())
            return fault(tag(element) + " that is not empty", offsetOf(element));
        return {};
    }

    std::string_view text;
    if (name == "key" || name == "string" || name == "integer" || name == "real" || name == "date" ||
        name == "data") {
        Fault problem = textOf(element, text);
        if (problem.found())
            return problem;
    } else {
        return fault(tag(element) + ", which is not a plist element", offsetOf(element));
    }
    const bool valid = name == "integer" ? isInteger(text)
                       : name == "real"  ? isReal(text)
                       : name == "date"  ? isDate(text)
                       : name == "data"  ? isBase64(text)
                                         : true;
    if (!valid)
        return fault(tag(element) + " holding \"" + excerpt(text) + "\", which is not of its type",
                     offsetOf(element));
    return {};
}

// Checks every element from top down, without recursion: nesting depth is the input's choice.
Fault checkTree(pugi::xml_node top)
{
    std::vector<pugi::xml_node> todo{top};
    while (!todo.empty()) {
        const pugi::xml_node element = todo.back();
        todo.pop_back();
        Fault problem = checkElement(element, todo);
        if (problem.found())
            return problem;
    }
    return {};
}

// The one element child of parent, skipping comments and whitespace; a fault when there is not exactly
// one or parent holds text.
Fault onlyElement(pugi::xml_node parent, pugi::xml_node& element)
{
    element = pugi::xml_node();
    for (pugi::xml_node child : parent.children()) {
        if (child.type() == pugi::node_element) {
            if (element)
                return fault(tag(parent) + " holding more than one value", offsetOf(child));
            element = child;
        } else if (child.type() == pugi::node_pcdata && !isBlank(child.value())) {
            return fault("text inside " + tag(parent), offsetOf(child));
        }
    }
    if (!element)
        return fault("an empty " + tag(parent), offsetOf(parent));
    return {};
}

Fault checkText(std::string_view text, Mode mode)
{
    Fault problem = MarkupScanner(text, mode).run();
    if (problem.found())
        return problem;

    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(
        text.data(), text.size(), pugi::parse_full | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!parsed)
        return fault(parsed.description(), Offset(parsed.offset));
    const pugi::xml_node top = doc.document_element();

    if (mode == Mode::Fragment) {
        if (std::strcmp(top.name(), "dict") != 0)
            return fault("its element is " + tag(top) + ", not <dict>", offsetOf(top));
        return checkTree(top);
    }
    if (std::strcmp(top.name(), "plist") != 0)
        return fault("the top element " + tag(top) + ", not <plist>", offsetOf(top));
    for (pugi::xml_attribute attribute : top.attributes()) {
        if (std::strcmp(attribute.name(), "version") != 0)
            return fault("the attribute " + excerpt(attribute.name()) + " on <plist>", offsetOf(top));
    }
    pugi::xml_node rootDict;
    problem = onlyElement(top, rootDict);
    if (problem.found())
        return problem;
    if (std::strcmp(rootDict.name(), "dict") != 0)
        return fault("<plist> holding " + tag(rootDict) + ", not <dict>", offsetOf(rootDict));
    problem = checkTree(rootDict);
    if (problem.found())
        return problem;
    // Where Branwick's reader finds the items: the first array of the root dict.
    if (!rootDict.child("array"))
        return fault("a top <dict> without an <array> of items", offsetOf(rootDict));
    return {};
}

Result resultOf(const Fault& problem, const Decoded* decoded)
{
    Result result;
    if (!problem.found())
        return result;
    result.ok = false;
    result.reason = problem.reason;
    result.offset = decoded ? decoded->sourceOffset(problem.at) : problem.at;
    return result;
}

} // namespace

std::string MacroPlistCheck::Result::message() const
{
    return offset < 0 ? reason : reason + " at byte " + std::to_string(offset);
}

MacroPlistCheck::Result MacroPlistCheck::checkFile(std::string_view bytes)
{
    Decoded decoded;
    Fault problem = decode(bytes, decoded);
    if (problem.found())
        return resultOf(problem, nullptr);
    return resultOf(checkText(decoded.text, Mode::File), &decoded);
}

MacroPlistCheck::Result MacroPlistCheck::checkFragment(std::string_view utf8)
{
    Fault problem = checkUtf8(utf8, 0);
    if (!problem.found())
        problem = checkText(utf8, Mode::Fragment);
    return resultOf(problem, nullptr);
}
