#pragma once

#include "model/PlistCheckFault.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The one reading of a macro plist file's bytes as text, shared by Branwick's reader, the macro plist check
// and plister: turns the bytes of a whole file into UTF-8 text and keeps where each byte of that text came
// from. It reads UTF-8 (with or without a byte order mark), UTF-16 with a byte order mark, and 8-bit text
// declared US-ASCII, ISO-8859-1 or windows-1252; any other encoding is refused by name, never guessed.
class PlistTextDecoder
{
public:
    // What decode() demands of the text besides being valid in its encoding.
    enum class Rules {
        Encoding,   // nothing more: what a reader needs before it parses
        Characters, // only characters a macro plist may hold, as the check demands
    };

    // Decodes bytes; a fault, at an offset in bytes, when they are in no such encoding or (with
    // Rules::Characters) hold a character a macro plist may not.
    PlistCheckFault decode(std::string_view bytes, Rules rules = Rules::Characters);
    // The decoded text; UTF-8 bytes are not copied, so it lasts as long as the bytes given to decode().
    std::string_view text() const { return m_view; }
    // Where offset at of the text lies in the decoded bytes (after a decode with Rules::Characters): -1 for
    // -1, the bytes' size for the end.
    long long sourceOffset(long long at) const;

    // Replaces bytes by their text in UTF-8 (Rules::Encoding); UTF-8 bytes stay where they are, losing only
    // a byte order mark. A fault, bytes unchanged, when they are in no encoding read here.
    static PlistCheckFault decodeInPlace(std::string& bytes);

    // The value of the encoding pseudo-attribute of an XML declaration at the start of text, or empty.
    // Only finds the name; the declaration's syntax is checked with the rest of the markup.
    static std::string_view declaredEncoding(std::string_view text);

private:
    enum class Eight { Utf8, Ascii, Latin1, Windows1252, Unknown };
    // The 8-bit encoding a declared name stands for (any letter case); Utf8 for no name.
    static Eight eightBitNamed(std::string_view name);

    // Adds character c, found at source offset at, when it may stand in the text.
    PlistCheckFault append(uint32_t c, long long at);
    PlistCheckFault decodeUtf16(std::string_view bytes, bool bigEndian);
    PlistCheckFault decodeSingleByte(std::string_view bytes, Eight encoding);

    Rules m_rules = Rules::Characters;
    std::string m_text;              // the text when it had to be converted
    std::string_view m_view;         // the text: m_text, or the UTF-8 bytes themselves
    std::vector<long long> m_origin; // source offset of each byte of text; empty when text is the source
    long long m_shift = 0;           // with m_origin empty: source offset of text[0] (the length of a BOM)
    long long m_sourceSize = 0;
};
