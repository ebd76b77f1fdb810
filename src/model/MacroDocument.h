#pragma once

#include "model/PlistCheckFault.h"

#include <QString>

#include <pugixml.hpp>

#include <string>

// A macro plist (or a fragment of one) parsed into a pugixml document. Browsers keep one alive for as
// long as they keep the items read from it, since items point into it.
class MacroDocument
{
public:
    // pugixml's defaults plus a whitespace-only text that is an element's only child (a string holding
    // blanks keeps them); whitespace between elements is no node. DOCTYPEs are skipped, never fetched. The
    // text an element holds first is kept in the element itself, not in a node of its own, which saves
    // most of a document's nodes: MacroItem::firstText reads it.
    static constexpr unsigned int parseOptions =
        pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;

    MacroDocument() = default;
    MacroDocument(const MacroDocument&) = delete;
    MacroDocument& operator=(const MacroDocument&) = delete;

    // Replaces the document by the whole file at path, its text read as every reader of Branwick's reads it
    // (PlistTextDecoder); false (document empty) with why it could not be read or the parser's message.
    bool loadFile(const QString& path, QString* error = nullptr);
    // Like loadFile, but only a file that passes MacroPlistCheck is taken; false (document empty) with the
    // check's reason and byte offset, or with why the file could not be read.
    bool loadCheckedFile(const QString& path, QString* error = nullptr);
    // Like loadCheckedFile, for the bytes of a file already read.
    bool loadCheckedBytes(const std::string& bytes, QString* error = nullptr);
    // Replaces the document by the bytes of a whole file, parsed as loadFile parses a file; false (document
    // empty) with the parser's message.
    bool loadBytes(const std::string& bytes, QString* error = nullptr);
    // Like loadBytes, taking the bytes over (left empty): the document is parsed in place in their own
    // buffer, so that they are never copied nor held twice beside the parsed tree.
    bool takeBytes(std::string& bytes, QString* error = nullptr);
    // Replaces the document by XML text; false (document empty) with the parser's message.
    bool loadText(const QString& text, QString* error = nullptr);

    // The element holding the top-level items: the first match of "/plist/dict/array", or none.
    pugi::xml_node rootNode() const;
    // Why the loaded document has no such element, as a phrase ("its <plist> holds <array>, not <dict>");
    // empty when it has one.
    QString rootProblem() const;

    pugi::xml_document& document() { return m_doc; }
    const pugi::xml_document& document() const { return m_doc; }

private:
    // Empties the document and lets go of the bytes it was parsed in.
    void clear();
    bool finish(const pugi::xml_parse_result& result, QString* error);
    // Empties the document and gives why its bytes could not be read as text.
    bool refuse(const PlistCheckFault& problem, QString* error);

    std::string m_bytes; // the text an in-place parse points into (takeBytes); empty otherwise
    pugi::xml_document m_doc;
};
