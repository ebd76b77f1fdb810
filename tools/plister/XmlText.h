#pragma once

#include <cstddef>
#include <string>

// Text as an XML 1.0 file may hold it: valid UTF-8 of the characters XML allows (tab, line feed, carriage
// return, U+0020 to U+D7FF, U+E000 to U+FFFD, U+10000 to U+10FFFF), and the 8-bit encodings plister
// converts to UTF-8 when it rewrites a file.
class XmlText
{
public:
    // Empty when text is valid; else the first fault and its byte offset, one readable phrase.
    static std::string problem(const std::string& text);
    // Converts the bytes of an XML file to UTF-8, by its byte-order mark or else its declared encoding:
    // UTF-8, US-ASCII, ISO-8859-1, windows-1252 and UTF-16. False, with the reason in error and text
    // unchanged, for any other encoding or bytes that are not valid in theirs.
    static bool decode(std::string& text, std::string& error);
    // Appends the UTF-8 bytes of the code point code to out.
    static void appendUtf8(std::string& out, unsigned code);
    // ISO-8859-1 bytes as UTF-8: every byte is the code point of its value.
    static std::string fromLatin1(const std::string& bytes);
    // windows-1252 bytes as UTF-8: ISO-8859-1 but for 0x80-0x9F, mostly punctuation (the five bytes
    // Windows leaves undefined become the C1 controls of their value, as web browsers read them).
    static std::string fromWindows1252(const std::string& bytes);
    // UTF-16 bytes (a byte-order mark, if any, dropped) as UTF-8; false for an unpaired surrogate or an
    // odd length, with the reason in error.
    static bool fromUtf16(const std::string& bytes, bool bigEndian, std::string& out, std::string& error);
};
