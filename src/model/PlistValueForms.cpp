/*
 * Checks the text of typed plist values, each function walking its string once, with
 * PlistCharacters classifying characters; they share no state.
 */
#include "model/PlistValueForms.h"

#include "model/PlistCharacters.h"

using C = PlistCharacters;

bool PlistValueForms::isInteger(std::string_view text)
{
    // The sign is noted before it is dropped because the negative limit, 2^63, differs from the
    // positive one.
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        text.remove_prefix(1);
    // One digit always stays, so "000" becomes "0" and "-0" is accepted; a bare sign leaves
    // nothing and is refused.
    while (text.size() > 1 && text[0] == '0')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    for (char c : text) {
        if (!C::isDigit(c))
            return false;
    }
    // Readers keep integers in 64 bits, signed or (when positive) unsigned.
    const std::string_view limit = negative ? "9223372036854775808" : "18446744073709551615";
    // Digit strings of equal length compare as numbers, e.g. "18446744073709551616" has the
    // limit's 20 digits but is greater.
    return text.size() < limit.size() || (text.size() == limit.size() && text <= limit);
}

bool PlistValueForms::isReal(std::string_view text)
{
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        text.remove_prefix(1);
    // The words follow the sign, so "-inf" and "NaN" are accepted.
    for (const char* word : {"nan", "inf", "infinity"}) {
        if (C::equalsIgnoringCase(text, word))
            return true;
    }
    size_t i = 0;
    const auto digits = [&] {
        const size_t start = i;
        while (i < text.size() && C::isDigit(text[i]))
            ++i;
        return i - start;
    };
    size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // There must be a digit on at least one side of the point: "5." and ".5" pass, "." and "e5" do
    // not.
    if (mantissa == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        if (digits() == 0)
            return false;
    }
    // Anything left after the number, such as a space, is refused.
    return i == text.size();
}

bool PlistValueForms::isDate(std::string_view text)
{
    static const char form[] = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != sizeof form - 1)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // 'd' stands for any digit; every other character must match exactly.
        if (form[i] == 'd' ? !C::isDigit(text[i]) : text[i] != form[i])
            return false;
    }
    const auto number = [&](size_t at, size_t n) {
        int value = 0;
        for (size_t i = at; i < at + n; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    // Gregorian rule: 2000 is a leap year, 1900 is not, so "1900-02-29T00:00:00Z" is refused;
    // seconds stop at 59.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int monthDays[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month >= 1 && month <= 12 && day >= 1 && day <= monthDays[month - 1] && number(11, 2) <= 23 &&
           number(14, 2) <= 59 && number(17, 2) <= 59;
}

bool PlistValueForms::isBase64(std::string_view text)
{
    size_t symbols = 0;
    size_t padding = 0;
    // Symbols count letters and '=' but not whitespace; a letter after any '=' is refused.
    for (char c : text) {
        if (C::isSpace(c))
            continue;
        const bool letter =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || C::isDigit(c) || c == '+' || c == '/';
        if (c == '=')
            ++padding;
        else if (!letter || padding > 0)
            return false;
        ++symbols;
    }
    // E.g. "QQ==" has 4 symbols and 2 padding and passes, while "QQ=" has 3 and fails.
    return symbols % 4 == 0 && padding <= 2;
}
