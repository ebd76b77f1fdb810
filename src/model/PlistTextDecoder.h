#pragma once

#include "model/PlistCheckFault.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The encoding rules of the macro plist check: turns the bytes of a whole file into the UTF-8 text the
// other rules read, in the encodings that pugixml, plister and other plist readers agree on (UTF-8,
// UTF-16 with a byte order mark, ISO-8859-1, US-ASCII), and keeps where each byte of that text came from.
class PlistTextDecoder
{
public:
    // Decodes bytes; a fault, at an offset in bytes, when they are in no such encoding or hold a character
    // a macro plist may not.
    PlistCheckFault decode(std::string_view bytes);
    // The decoded text; UTF-8 bytes are not copied, so it lasts as long as the bytes given to decode().
    std::string_view text() const { return m_view; }
    // Where offset at of the text lies in the decoded bytes: -1 for -1, the bytes' size for the end.
    long long sourceOffset(long long at) const;

    // The value of the encoding pseudo-attribute of an XML declaration at the start of text, or empty.
    // Only finds the name; the declaration's syntax is checked with the rest of the markup.
    static std::string_view declaredEncoding(std::string_view text);

private:
    // Adds character c, found at source offset at, when it may stand in the text.
    PlistCheckFault append(uint32_t c, long long at);
    PlistCheckFault decodeUtf16(std::string_view bytes, bool bigEndian);
    PlistCheckFault decodeLatin1(std::string_view bytes);

    std::string m_text;              // the text when it had to be converted
    std::string_view m_view;         // the text: m_text, or the UTF-8 bytes themselves
    std::vector<long long> m_origin; // source offset of each byte of text; empty when text is the source
    long long m_shift = 0;           // with m_origin empty: source offset of text[0] (the length of a BOM)
    long long m_sourceSize = 0;
};
