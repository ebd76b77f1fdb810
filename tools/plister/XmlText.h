#pragma once

#include <cstddef>
#include <string>

// Text as an XML 1.0 file may hold it: valid UTF-8 of the characters XML allows (tab, line feed, carriage
// return, U+0020 to U+D7FF, U+E000 to U+FFFD, U+10000 to U+10FFFF), the form of every text plister writes.
class XmlText
{
public:
    // Empty when text is valid; else the first fault and its byte offset, one readable phrase.
    static std::string problem(const std::string& text);
};
