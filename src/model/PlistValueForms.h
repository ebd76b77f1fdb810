#pragma once

#include <string_view>

// The forms the texts of typed plist values must have, so that every plist reader takes them alike.
class PlistValueForms
{
public:
    // A decimal integer, optionally signed, that fits 64 bits (signed, or unsigned when positive).
    static bool isInteger(std::string_view text);
    // A decimal number with an optional exponent, or nan, inf, infinity in any case; optionally signed.
    static bool isReal(std::string_view text);
    // The form every plist writer uses, 2024-02-29T13:05:00Z, naming a real day and time.
    static bool isDate(std::string_view text);
    // Base64 with layout whitespace anywhere and "=" padding only at the end.
    static bool isBase64(std::string_view text);
};
