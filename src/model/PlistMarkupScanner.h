#pragma once

#include "model/PlistCheckFault.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The markup rules of the macro plist check: a strict reading of the markup, in the ways pugixml is
// lenient or blind. It checks the declaration's and the DOCTYPE's syntax and place, comments and CDATA
// sections and where they stand, references, attribute values and text outside the top element; the
// elements' names and nesting are left to PlistTreeCheck, on pugixml's tree.
class PlistMarkupScanner
{
public:
    // What the text is: a whole file, or one item's fragment, which holds no declaration, DOCTYPE,
    // comment or CDATA section.
    enum class Mode { File, Fragment };

    PlistMarkupScanner(std::string_view text, Mode mode) : m_s(text), m_mode(mode) {}

    // The first fault in the text, or none.
    PlistCheckFault run();

private:
    char peek() const { return m_i < m_s.size() ? m_s[m_i] : '\0'; }
    bool startsWith(std::string_view prefix) const { return m_s.substr(m_i, prefix.size()) == prefix; }
    std::string top() const { return "<" + std::string(m_open.back()) + ">"; }
    // Records the fault, unless one was found before.
    void fail(std::string reason, size_t at);
    // Skips white space; true when there was some.
    bool space();
    // A name made of ASCII name characters and any non-ASCII ones; the names that matter are compared
    // with fixed ones afterwards, so a looser set than XML's does no harm.
    bool name(std::string_view& out);
    // A quoted value starting at m_i, which must hold no "<"; references in it are checked when
    // withReferences is set.
    bool quoted(std::string_view& value, bool withReferences);
    // name = "value" inside the XML declaration.
    bool pseudoAttribute(std::string_view attribute, std::string_view& value);
    // The XML declaration at the start of a file.
    void declaration();
    // Markup starting with "<" at m_i: a comment, CDATA section, DOCTYPE, tag, or a refused declaration.
    void markup();
    void comment();
    void cdata();
    // A public or system identifier, of the characters XML allows in a public one. A system identifier
    // may hold more by XML's rules, but "&" and "%" there already trip Qt's reader.
    bool identifier(bool isPublic);
    void doctype();
    void startTag();
    void endTag();
    // Character data up to the next "<".
    void text();
    // Moves past the character at m_i and, inside the top element, the plain characters after it.
    void skipPlainText();
    // A reference at m_i: one of the five predefined entities, or a character XML 1.0 allows.
    bool reference();

    std::string_view m_s;
    Mode m_mode;
    size_t m_i = 0;
    std::vector<std::string_view> m_open; // names of the elements open at m_i, outermost first
    bool m_rootSeen = false;
    bool m_rootClosed = false;
    bool m_doctypeSeen = false;
    PlistCheckFault m_fault;
};
