/*
 * Scans the markup of a macro plist, or of one item's fragment, byte by byte and stops at the
 * first fault. run() reads an opening XML declaration, then hands each "<" to markup() and
 * everything else to text(). markup() dispatches to comments, CDATA sections, the DOCTYPE and
 * start or end tags, and text() checks references and whatever stands outside the top element. All
 * steps share one cursor m_i, the stack m_open of open element names, and flags for the top
 * element and the DOCTYPE. fail() keeps only the first fault, and each step either moves m_i on or
 * records a fault, so the main loop always ends.
 */
#include "model/PlistMarkupScanner.h"

#include "model/PlistCharacterReference.h"
#include "model/PlistCharacters.h"

#include <algorithm>
#include <cstring>

namespace
{

using Fault = PlistCheckFault;
using Offset = long long;
using C = PlistCharacters;

// Deeper nesting than any macro file needs; readers that recurse (the item reader, TeXShop's) could run out
// of stack on far deeper files.
constexpr size_t maxDepth = 100;

// Which bytes may start a name and which may continue one, looked up rather than compared: the scanner
// reads every tag's name.
struct NameBytes {
    bool start[256] = {};
    bool inside[256] = {};
    // Built at compile time. Every byte from 0x80 up counts as a name byte, so any UTF-8 sequence
    // passes as part of a name.
    constexpr NameBytes()
    {
        for (int c = 0; c < 256; ++c) {
            start[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
            inside[c] = start[c] || (c >= '0' && c <= '9') || c == '-' || c == '.';
        }
    }
};
constexpr NameBytes nameBytes;

bool nameStart(char c)
{
    // Indexing through unsigned char keeps bytes from 0x80 up from becoming negative indexes.
    return nameBytes.start[static_cast<unsigned char>(c)];
}

bool nameChar(char c)
{
    return nameBytes.inside[static_cast<unsigned char>(c)];
}

// Elements that hold only other elements; comment() accepts a comment directly inside these and
// refuses one inside any text-holding element.
bool isContainer(std::string_view name)
{
    return name == "plist" || name == "dict" || name == "array";
}

} // namespace

PlistCheckFault PlistMarkupScanner::run()
{
    // The declaration counts only at offset 0, and only when "<?xml" is followed by white space,
    // "?" or the end. "<?xml-stylesheet" instead reaches markup(), which refuses it as a
    // processing instruction.
    if (m_mode == Mode::File && m_s.substr(0, 5) == "<?xml" &&
        (m_s.size() == 5 || C::isSpace(m_s[5]) || m_s[5] == '?'))
        declaration();
    while (!m_fault.found() && m_i < m_s.size()) {
        if (m_s[m_i] == '<')
            markup();
        else
            text();
    }
    if (m_fault.found())
        return m_fault;
    // These end-of-text checks run only when no earlier fault was recorded; both are placed at the
    // text's length.
    if (!m_rootSeen)
        return Fault::at("no element", Offset(m_s.size()));
    if (!m_open.empty())
        return Fault::at("<" + std::string(m_open.back()) + "> is not closed", Offset(m_s.size()));
    return {};
}

void PlistMarkupScanner::fail(std::string reason, size_t at)
{
    // The first fault wins. For example, a bad reference inside an attribute value is reported by
    // reference(), and startTag's later "a malformed attribute value" is dropped.
    if (!m_fault.found())
        m_fault = Fault::at(std::move(reason), Offset(at));
}

bool PlistMarkupScanner::space()
{
    const size_t start = m_i;
    while (m_i < m_s.size() && C::isSpace(m_s[m_i]))
        ++m_i;
    return m_i > start;
}

// When the byte at m_i cannot start a name, out is empty, false is returned and m_i does not move.
bool PlistMarkupScanner::name(std::string_view& out)
{
    const size_t start = m_i;
    if (m_i < m_s.size() && nameStart(m_s[m_i])) {
        ++m_i;
        while (m_i < m_s.size() && nameChar(m_s[m_i]))
            ++m_i;
    }
    out = m_s.substr(start, m_i - start);
    return !out.empty();
}

// Returns false with m_i unmoved when no quote is at m_i, and with m_i at the end when the closing
// quote is missing; only "<" and bad references record a fault here.
bool PlistMarkupScanner::quoted(std::string_view& value, bool withReferences)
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
    // The value excludes both quotes, and m_i moves past the closing one.
    value = m_s.substr(start, m_i++ - start);
    return true;
}

bool PlistMarkupScanner::pseudoAttribute(std::string_view attribute, std::string_view& value)
{
    if (!startsWith(attribute))
        return false;
    // m_i has moved even when false is returned later, so the caller's fault points at where the
    // syntax broke.
    m_i += attribute.size();
    space();
    if (peek() != '=')
        return false;
    ++m_i;
    space();
    return quoted(value, false);
}

void PlistMarkupScanner::declaration()
{
    // 5 is the length of "<?xml", which run() has already matched at offset 0.
    m_i = 5;
    space();
    std::string_view value;
    if (!pseudoAttribute("version", value))
        return fail("an XML declaration without a version", m_i);
    if (value != "1.0")
        return fail("XML version " + C::excerpt(value) + ", not 1.0", m_i);
    // Encoding and standalone are optional, in that order, and each needs white space in front.
    // For example, version="1.0"encoding="UTF-8" leaves spaced false, and the declaration then
    // fails at "encoding" as malformed.
    bool spaced = space();
    // The encoding value is only required to be quoted and non-empty; its name is not compared
    // with any list.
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

void PlistMarkupScanner::markup()
{
    const size_t start = m_i;
    // Nearly all markup is tags: the character after "<" picks the kind before any longer comparison.
    const char kind = start + 1 < m_s.size() ? m_s[start + 1] : '\0';
    if (kind == '/')
        return endTag();
    if (kind == '!') {
        if (startsWith("<!--"))
            return comment();
        if (startsWith("<![CDATA["))
            return cdata();
        if (startsWith("<!DOCTYPE"))
            return doctype();
        if (startsWith("<!ENTITY"))
            return fail("an entity declaration", start);
        return fail("a markup declaration", start);
    }
    if (kind == '?') {
        // Any "<?" is refused. The check of the byte after "<?xml" only chooses between the
        // declaration message and the processing-instruction one.
        const char afterXml = start + 5 < m_s.size() ? m_s[start + 5] : '\0';
        if (startsWith("<?xml") && (C::isSpace(afterXml) || afterXml == '?'))
            return fail(m_mode == Mode::Fragment ? "an XML declaration"
                                                 : "an XML declaration not at the start",
                        start);
        return fail("a processing instruction", start);
    }
    startTag();
}

void PlistMarkupScanner::comment()
{
    const size_t start = m_i;
    if (m_mode == Mode::Fragment)
        return fail("a comment", start);
    // Inside a text a comment splits it: pugixml would read only the part in front of it.
    if (!m_open.empty() && !isContainer(m_open.back()))
        return fail("a comment inside " + top(), start);
    // The search starts past "<!--". The first "--" found must be the closing "-->", so "<!-- a --
    // b -->" fails at the first "--".
    const size_t dashes = m_s.find("--", start + 4);
    if (dashes == std::string_view::npos)
        return fail("a comment that is not closed", start);
    if (dashes + 2 >= m_s.size() || m_s[dashes + 2] != '>')
        return fail("\"--\" inside a comment", dashes);
    m_i = dashes + 3;
}

void PlistMarkupScanner::cdata()
{
    const size_t start = m_i;
    if (m_mode == Mode::Fragment)
        return fail("a CDATA section", start);
    // A CDATA section is taken only directly inside <key> or <string>.
    if (m_open.empty() || (m_open.back() != "key" && m_open.back() != "string"))
        return fail(m_open.empty() ? "a CDATA section outside the top element"
                                   : "a CDATA section inside " + top(),
                    start);
    // 9 is the length of "<![CDATA["; the section ends at the first "]]>".
    const size_t end = m_s.find("]]>", start + 9);
    if (end == std::string_view::npos)
        return fail("a CDATA section that is not closed", start);
    m_i = end + 3;
}

bool PlistMarkupScanner::identifier(bool isPublic)
{
    const size_t start = m_i;
    std::string_view value;
    if (!quoted(value, false))
        return false;
    // Tab is excluded from the white space a public identifier may hold, and "%" is allowed only
    // in a public one.
    for (char c : value) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || C::isDigit(c) ||
                             (c != '\t' && C::isSpace(c)) || std::strchr("-'()+,./:=?;!*#@$_", c) ||
                             (isPublic && c == '%');
        if (!allowed) {
            // m_i goes back to the opening quote, so doctype's fault points at the identifier that
            // failed.
            m_i = start;
            return false;
        }
    }
    return true;
}

void PlistMarkupScanner::doctype()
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
    // Set before the body is read. Any fault in this DOCTYPE ends the scan, so a second one is
    // reached only after a sound first.
    m_doctypeSeen = true;
    // 9 is the length of "<!DOCTYPE".
    m_i += 9;
    std::string_view root;
    if (!space() || !name(root))
        return fail("a DOCTYPE without a name", m_i);
    if (root != "plist")
        return fail("a DOCTYPE for <" + C::excerpt(root) + ">, not <plist>", start);
    // The external identifier is optional. "PUBLIC" and "SYSTEM" are both 6 bytes long, so one
    // skip serves both. PUBLIC must be followed by two identifiers (the second checked by system
    // rules), SYSTEM by one.
    if (space() && (startsWith("PUBLIC") || startsWith("SYSTEM"))) {
        const bool isPublic = startsWith("PUBLIC");
        m_i += 6;
        if (!space() || !identifier(isPublic) || (isPublic && (!space() || !identifier(false))))
            return fail("a malformed DOCTYPE identifier", m_i);
        space();
    }
    // An internal subset is refused outright rather than parsed.
    if (peek() == '[')
        return fail("a DOCTYPE with declarations of its own, which can define entities", m_i);
    if (peek() != '>')
        return fail("a malformed DOCTYPE", m_i);
    ++m_i;
}

void PlistMarkupScanner::startTag()
{
    const size_t start = m_i++;
    std::string_view element;
    // For example "< a>" or "<1>": after "<" the byte cannot start a name.
    if (!name(element))
        return fail("a < that starts no tag (write &lt;)", start);
    if (m_rootClosed)
        return fail("a second element after the top element", start);
    m_rootSeen = true;
    // Names seen in this tag only, searched linearly to catch a repeated attribute.
    std::vector<std::string_view> attributes;
    for (;;) {
        const bool spaced = space();
        if (startsWith("/>")) {
            m_i += 2;
            // A self-closing element is never pushed; at the outermost level it is the whole top
            // element, so it closes the root.
            m_rootClosed = m_open.empty();
            return;
        }
        if (peek() == '>') {
            ++m_i;
            // Depth is checked before the push, so the element that would be the 101st open one
            // fails.
            if (m_open.size() == maxDepth)
                return fail("elements nested more than " + std::to_string(maxDepth) + " deep", start);
            m_open.push_back(element);
            return;
        }
        std::string_view attribute;
        const size_t at = m_i;
        // Each attribute needs white space in front. For <a b='1'c='2'>, spaced is false at c, so
        // the tag is reported as malformed.
        if (!spaced || !name(attribute))
            return fail("a malformed tag <" + C::excerpt(element) + ">", at);
        for (std::string_view seen : attributes) {
            if (seen == attribute)
                return fail("the attribute " + C::excerpt(attribute) + " twice", at);
        }
        attributes.push_back(attribute);
        space();
        std::string_view value;
        if (peek() != '=')
            return fail("a malformed tag <" + C::excerpt(element) + ">", m_i);
        ++m_i;
        space();
        if (!quoted(value, true))
            return fail("a malformed attribute value", m_i);
    }
}

void PlistMarkupScanner::endTag()
{
    const size_t start = m_i;
    // Skips "</"; markup() chose this path on that prefix.
    m_i += 2;
    std::string_view element;
    if (!name(element))
        return fail("a malformed end tag", start);
    space();
    if (peek() != '>')
        return fail("a malformed end tag </" + C::excerpt(element) + ">", m_i);
    ++m_i;
    if (m_open.empty())
        return fail("the end tag </" + C::excerpt(element) + "> with no element open", start);
    if (m_open.back() != element)
        return fail("</" + C::excerpt(element) + "> where </" + std::string(m_open.back()) + "> belongs",
                    start);
    m_open.pop_back();
    // Closing the last open element ends the top element, so startTag refuses any later one.
    m_rootClosed = m_open.empty();
}

void PlistMarkupScanner::text()
{
    while (!m_fault.found() && m_i < m_s.size() && m_s[m_i] != '<') {
        const char c = m_s[m_i];
        // Outside every element only white space may stand; the message tells whether the top
        // element has appeared yet.
        if (m_open.empty() && !C::isSpace(c))
            return fail(m_rootSeen ? "text after the top element" : "text before the top element", m_i);
        if (c == '&')
            reference();
        else if (c == ']' && startsWith("]]>"))
            return fail("\"]]>\" in text", m_i);
        else
            skipPlainText();
    }
}

void PlistMarkupScanner::skipPlainText()
{
    // Outside the top element it moves one byte at a time, so text() tests each byte for white
    // space.
    ++m_i;
    if (m_open.empty())
        return;
    // Inside the top element only these three characters end or change a run of text. The layout between
    // tags ends within a few bytes, so those are looked at one by one; a longer run is left to memchr,
    // which finds each stop far faster than a loop over the characters.
    const auto isStop = [](char c) { return c == '<' || c == '&' || c == ']'; };
    for (const size_t near = std::min(m_s.size(), m_i + 16); m_i < near; ++m_i) {
        if (isStop(m_s[m_i]))
            return;
    }
    const char* run = m_s.data() + m_i;
    size_t length = m_s.size() - m_i;
    // Each memchr narrows length to the nearest stop found so far, so after the three searches m_i
    // lands on the first of the three stops, or at the end when none is left.
    for (const char stop : {'<', '&', ']'}) {
        if (const void* found = std::memchr(run, stop, length))
            length = size_t(static_cast<const char*>(found) - run);
    }
    m_i += length;
}

bool PlistMarkupScanner::reference()
{
    const size_t start = m_i;
    if (startsWith("&#")) {
        const PlistCharacterReference::Result read = PlistCharacterReference::read(m_s, start);
        // m_i moves to where reading stopped even when the reference is refused.
        m_i = read.end;
        if (!read.ok())
            fail(read.fault, start);
        return read.ok();
    }
    ++m_i;
    std::string_view entity;
    // For example "& x" or "&lt" with no ";" is a bare ampersand, not a reference.
    if (!name(entity) || peek() != ';') {
        fail("a bare & (write &amp;)", start);
        return false;
    }
    ++m_i;
    // Only the five predefined entities are accepted; any other name, such as "&nbsp;", is refused
    // as undeclared.
    for (const char* predefined : {"lt", "gt", "amp", "quot", "apos"}) {
        if (entity == predefined)
            return true;
    }
    fail("a reference to the undeclared entity &" + C::excerpt(entity) + ";", start);
    return false;
}
