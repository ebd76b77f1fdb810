/*
 * Reads, checks and writes XML property lists held in memory. parse() decodes the bytes to UTF-8
 * in place, picks parser options by whether other markup is present, parses the buffer in place,
 * and runs the recursive checker over the tree. serialize() walks the same tree with Writer: it
 * re-emits the declaration, the doctype and the root element, then writes the value with tab
 * indentation and sorted dict keys. verifyOutput() checks text about to be written by reading it
 * back into a fresh document. The buffer must outlive the parsed nodes, and the cursor is reset on
 * every parse because its remembered nodes belong to the old tree.
 */
#include "PlistDocument.h"

#include "PlistTree.h"
#include "XmlText.h"
#include "model/PlistTextDecoder.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace
{

// Deeper nesting than any menu needs; keeps the recursive checker and writer within the stack.
constexpr int maxDepth = 2000;

// Declaration and doctype are kept; whitespace-only text is kept so that a string of blanks survives.
// Where only text can stand inside an element, keeping it when it is an element's only child is enough
// and skips the indentation between elements (a third of all nodes). Beside a CDATA section, a comment
// or a processing instruction, a run of blanks is not the only child, so every run is kept there.
// An element's first text is stored in the element itself (no node of its own): half the nodes.
constexpr unsigned commonOptions =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype | pugi::parse_embed_pcdata;
// Whitespace text survives only as an element's sole child, for example <string>   </string>;
// indentation between elements is dropped.
constexpr unsigned textOnlyOptions = commonOptions | pugi::parse_ws_pcdata_single;
constexpr unsigned mixedOptions = commonOptions | pugi::parse_ws_pcdata;

// True when text has markup besides elements, the declaration and the document type.
bool hasOtherMarkup(const std::string& text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    // memchr jumps from one '<' to the next. The test p + 1 < end keeps p[1] inside the text, so a
    // trailing '<' is ignored.
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '<', end - p))) && p + 1 < end;
         ++p) {
        // A '<?' at byte 0 is the XML declaration; anywhere else it is a processing instruction.
        if (p[1] == '?' && p != begin)
            return true;
        // '<!' covers comments and CDATA, and only the doctype is excused. compare clamps its
        // length at the end of the text, so a short tail simply fails to match.
        if (p[1] == '!' && text.compare(p - begin, 9, "<!DOCTYPE") != 0)
            return true;
    }
    return false;
}

PlistDocument::Result failure(std::string text)
{
    return {false, std::move(text)};
}

bool isText(pugi::xml_node node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

PlistDocument::Result checkValue(pugi::xml_node value, int depth);

// Only whitespace may stand between elements; elements must pass check.
template <typename Check> PlistDocument::Result checkChildren(pugi::xml_node node, Check check)
{
    // With embedded pcdata, an element's first text lives in node.value(), so it is checked before
    // the child nodes.
    if (!PlistTree::isBlank(node.value()))
        return failure(std::string("text directly inside <") + node.name() + ">");
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            if (auto result = check(child); !result)
                return result;
        } else if (isText(child) && !PlistTree::isBlankText(child)) {
            return failure(std::string("text directly inside <") + node.name() + ">");
        }
    }
    return {true, {}};
}

PlistDocument::Result checkValue(pugi::xml_node value, int depth)
{
    const char* name = value.name();
    if (!PlistTree::isValueName(name))
        return failure(std::string("unknown element <") + name + ">");
    // The top value has depth 0, so depths 0 through 2000 pass. That accepts 2001 nested levels
    // before this failure.
    if (depth > maxDepth)
        return failure("elements nested too deeply");
    if (std::strcmp(name, "array") == 0)
        return checkChildren(value, [depth](pugi::xml_node child) { return checkValue(child, depth + 1); });
    if (std::strcmp(name, "dict") == 0) {
        // Children must alternate key and value. wantKey flips on each element, so the pair
        // structure is checked in a single pass.
        bool wantKey = true;
        pugi::xml_node lastKey; // its text is wanted only for a message
        auto result = checkChildren(value, [&](pugi::xml_node child) -> PlistDocument::Result {
            if (wantKey) {
                if (std::strcmp(child.name(), "key") != 0)
                    return failure(std::string("<") + child.name() + "> without a <key> in a <dict>");
                // A key may hold only text.
                if (PlistTree::firstElement(child))
                    return failure("element inside <key>");
                lastKey = child;
                wantKey = false;
                return {true, {}};
            }
            wantKey = true;
            return checkValue(child, depth + 1);
        });
        // If the walk ends with wantKey false, the last key had no value, as in
        // <dict><key>a</key></dict>.
        if (result && !wantKey)
            return failure("key \"" + PlistTree::text(lastKey) + "\" without a value");
        return result;
    }
    // Every other value name is a leaf, and no element may stand inside it.
    if (PlistTree::firstElement(value))
        return failure(std::string("element inside <") + name + ">");
    // true and false must be empty apart from blank text.
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        if (!PlistTree::isBlank(value.value()))
            return failure(std::string("text inside <") + name + "/>");
        for (pugi::xml_node child = value.first_child(); child; child = child.next_sibling()) {
            if (isText(child) && !PlistTree::isBlankText(child))
                return failure(std::string("text inside <") + name + "/>");
        }
    }
    return {true, {}};
}

PlistDocument::Result checkDocument(const pugi::xml_document& doc)
{
    pugi::xml_node plist;
    // Declaration, doctype and comment nodes at document level are passed over; only elements and
    // non-blank text count here.
    for (pugi::xml_node child = doc.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            if (plist)
                return failure("more than one root element");
            plist = child;
        } else if (isText(child) && !PlistTree::isBlankText(child)) {
            return failure("text outside the root element");
        }
    }
    if (!plist || std::strcmp(plist.name(), "plist") != 0)
        return failure("the root element is not <plist>");
    pugi::xml_node top;
    // The lambda sees only element children, so top ends as the single value, and a second value
    // fails at once.
    auto result = checkChildren(plist, [&top](pugi::xml_node child) -> PlistDocument::Result {
        if (top)
            return failure("more than one value inside <plist>");
        top = child;
        return checkValue(child, 0);
    });
    // An empty <plist>, or one holding only whitespace, fails here.
    if (result && !top)
        return failure("<plist> holds no value");
    return result;
}

class Writer
{
public:
    explicit Writer(std::string& out) : m_out(out) {}

    // Appends text with &, <, > and carriage return replaced by entities. All other bytes, quotes
    // included, are copied unchanged in runs.
    void escaped(const char* text)
    {
        // strcspn finds the next special character many bytes at a time; most text has none.
        const char* run = text;
        // p stands on a special byte or on the terminator, and each step searches from p + 1, so
        // every special byte is handled once. For example "a&b" appends "a", then "&amp;", then
        // "b".
        for (const char* p = text + std::strcspn(text, "&<>\r"); *p; p += 1 + std::strcspn(p + 1, "&<>\r")) {
            const char* entity = nullptr;
            switch (*p) {
            case '&':
                entity = "&amp;";
                break;
            case '<':
                entity = "&lt;";
                break;
            case '>':
                entity = "&gt;";
                break;
            case '\r':
                // A raw carriage return would come back as a line feed from any XML reader.
                entity = "&#13;";
                break;
            default:
                continue;
            }
            m_out.append(run, p);
            m_out += entity;
            run = p + 1;
        }
        m_out += run;
    }

    void attributes(pugi::xml_node node, bool utf8Encoding)
    {
        for (pugi::xml_attribute attribute : node.attributes()) {
            m_out += ' ';
            m_out += attribute.name();
            m_out += "=\"";
            // The text is written as UTF-8 whatever the file declared before.
            if (utf8Encoding && std::strcmp(attribute.name(), "encoding") == 0) {
                m_out += "UTF-8";
            } else {
                // The value is escaped for a double-quoted attribute, where > needs no escaping.
                for (const char* p = attribute.value(); *p; ++p) {
                    if (*p == '"')
                        m_out += "&quot;";
                    else if (*p == '&')
                        m_out += "&amp;";
                    else if (*p == '<')
                        m_out += "&lt;";
                    else
                        m_out += *p;
                }
            }
            m_out += '"';
        }
    }

    // Writes one value indented by depth tabs and recurses into containers. Booleans and
    // containers without elements are written self-closing, so an empty array becomes <array/>.
    void value(pugi::xml_node node, int depth)
    {
        m_out.append(static_cast<size_t>(depth), '\t');
        const char* name = node.name();
        const bool isDict = std::strcmp(name, "dict") == 0;
        const bool empty = std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0 ||
                           ((isDict || std::strcmp(name, "array") == 0) && !PlistTree::firstElement(node));
        if (empty) {
            m_out += '<';
            m_out += name;
            m_out += "/>\n";
            return;
        }
        if (isDict || std::strcmp(name, "array") == 0) {
            m_out += '<';
            m_out += name;
            m_out += ">\n";
            if (isDict)
                pairs(node, depth + 1);
            else {
                // Only elements are visited, so blank text and comments between array members are
                // not written.
                for (pugi::xml_node child = PlistTree::firstElement(node); child;
                     child = PlistTree::nextElement(child))
                    value(child, depth + 1);
            }
            m_out.append(static_cast<size_t>(depth), '\t');
            m_out += "</";
            m_out += name;
            m_out += ">\n";
            return;
        }
        m_out += '<';
        m_out += name;
        m_out += '>';
        // The embedded first text comes from node.value(), and later text or CDATA children are
        // appended after it. A string split around a comment therefore comes out joined, and the
        // comment itself is not written.
        escaped(node.value());
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (isText(child))
                escaped(child.value());
        }
        m_out += "</";
        m_out += name;
        m_out += ">\n";
    }

private:
    // Keys in code-point order (byte order of UTF-8), as the system's writer and TeXShop write them.
    void pairs(pugi::xml_node dict, int depth)
    {
        // This relies on the checked key/value alternation: each step skips one key and its value.
        std::vector<std::pair<std::string, pugi::xml_node>> sorted;
        for (pugi::xml_node key = PlistTree::firstElement(dict); key;
             key = PlistTree::nextElement(PlistTree::nextElement(key)))
            sorted.emplace_back(PlistTree::text(key), PlistTree::nextElement(key));
        // std::string compares as unsigned bytes, which gives UTF-8 code-point order. stable_sort
        // keeps duplicate keys in their file order.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [key, child] : sorted) {
            m_out.append(static_cast<size_t>(depth), '\t');
            m_out += "<key>";
            escaped(key.c_str());
            m_out += "</key>\n";
            value(child, depth);
        }
    }

    std::string& m_out;
};

} // namespace

PlistDocument::Result PlistDocument::parse(std::string text)
{
    // The cursor is reset first, even when this parse fails, because its nodes belong to the tree
    // about to be replaced.
    m_cursor = PlistArrayCursor();
    // Held as UTF-8 whatever the file's encoding, and written so.
    // The same reading of the bytes as Branwick's: the file's text is read here exactly when Branwick reads
    // it.
    if (const PlistCheckFault problem = PlistTextDecoder::decodeInPlace(text); problem.found())
        return failure("the file's bytes are not text plister reads: " + problem.reason +
                       (problem.offset < 0 ? std::string() : " at byte " + std::to_string(problem.offset)));
    // The buffer is taken over only after decoding succeeds. On a decode failure, the previous
    // buffer and tree stay in place.
    m_buffer = std::move(text);
    // The text is scanned before parsing, because parsing in place rewrites the buffer.
    const unsigned options = hasOtherMarkup(m_buffer) ? mixedOptions : textOnlyOptions;
    const pugi::xml_parse_result parsed =
        m_doc.load_buffer_inplace(m_buffer.data(), m_buffer.size(), options, pugi::encoding_utf8);
    if (!parsed)
        return failure(std::string("malformed XML at byte ") + std::to_string(parsed.offset) + ": " +
                       parsed.description());
    auto checked = checkDocument(m_doc);
    if (!checked)
        checked.error = "not a property list: " + checked.error;
    return checked;
}

std::string PlistDocument::serialize() const
{
    std::string out;
    // The reserve is the input size plus an eighth and a little more, room for indentation and
    // entities to grow the text.
    out.reserve(m_buffer.size() + m_buffer.size() / 8 + 256);
    Writer writer(out);
    for (pugi::xml_node child = m_doc.first_child(); child; child = child.next_sibling()) {
        switch (child.type()) {
        case pugi::node_declaration:
            out += "<?xml";
            // The declared encoding is rewritten as UTF-8, to match the decoded buffer.
            writer.attributes(child, true);
            out += "?>\n";
            break;
        case pugi::node_doctype:
            // The doctype value is written back verbatim.
            out += "<!DOCTYPE ";
            out += child.value();
            out += ">\n";
            break;
        case pugi::node_element:
            out += '<';
            out += child.name();
            writer.attributes(child, false);
            out += ">\n";
            // Only the root element's name and attributes are copied. Its content is written from
            // top(), so anything beside the one value is dropped.
            writer.value(top(), 0);
            out += "</";
            out += child.name();
            out += ">\n";
            break;
        // Comments and processing instructions at document level are not written.
        default:
            break;
        }
    }
    return out;
}

PlistDocument::Result PlistDocument::verifyOutput(const std::string& text)
{
    // The character check runs first, and its message takes precedence over any read-back failure.
    if (const std::string problem = XmlText::problem(text); !problem.empty())
        return failure("the text to be written would hold " + problem);
    // A fresh document is used because this function is static and touches no existing tree or
    // cursor.
    PlistDocument reread;
    if (auto parsed = reread.parse(text); !parsed)
        return failure("the text to be written does not read back: " + parsed.error);
    // A successful parse guarantees exactly one value, so top() is not null here.
    if (std::strcmp(reread.top().name(), "dict") != 0)
        return failure(std::string("the text to be written has a <") + reread.top().name() +
                       "> inside <plist>, not a <dict>");
    return {true, {}};
}

pugi::xml_node PlistDocument::top() const
{
    // After a successful parse, document_element() is the <plist> element.
    return PlistTree::firstElement(m_doc.document_element());
}
