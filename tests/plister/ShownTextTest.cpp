/*
 * A table test of ShownText::of. Valid UTF-8 passes through unchanged, and tab, carriage return
 * and newline become \t, \r and \n. Other control bytes and invalid UTF-8 bytes become \xHH in
 * upper case. Output over the byte limit is cut and ends with "…".
 */
#include "ShownText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct ShownCase {
    const char* name;
    std::string bytes;
    std::size_t limit;
    std::string shown;
};

class ShownTextTest : public ::testing::TestWithParam<ShownCase>
{
};

TEST_P(ShownTextTest, EscapesAndCuts)
{
    EXPECT_EQ(ShownText::of(GetParam().bytes, GetParam().limit), GetParam().shown);
}

// The euro sign is three bytes, so the limit counts bytes, not characters. For "xx" plus two euros
// and a limit of 7, "xx€" is 5 bytes and a second euro would make 8, so it is left out.
const std::string euro = "\xe2\x82\xac"; // three bytes

// The NUL in Controls is appended on its own because a char-pointer string stops at it. The
// invalid cases escape each byte of a malformed sequence alone, such as a lead byte followed by
// '(', an encoded surrogate or an overlong form.
INSTANTIATE_TEST_SUITE_P(
    Table, ShownTextTest,
    ::testing::Values(ShownCase{"Plain", "[\"remove\", \"/a b\\\"\"]", 200, "[\"remove\", \"/a b\\\"\"]"},
                      ShownCase{"Empty", "", 200, ""},
                      ShownCase{"Controls", std::string("a\tb\rc\nd\x01\x1f\x7f", 10) + std::string(1, '\0'),
                                200, "a\\tb\\rc\\nd\\x01\\x1F\\x7F\\x00"},
                      ShownCase{"Utf8Kept", "caf\xc3\xa9 " + euro + " \xf0\x9f\x98\x80", 200,
                                "caf\xc3\xa9 " + euro + " \xf0\x9f\x98\x80"},
                      ShownCase{"InvalidBytesEscaped", "a\xff\xc3(\xe2\x82\xed\xa0\x80\xc0\xaf", 200,
                                "a\\xFF\\xC3(\\xE2\\x82\\xED\\xA0\\x80\\xC0\\xAF"},
                      ShownCase{"TruncatedCharacterAtTheEnd", "ab\xe2\x82", 200, "ab\\xE2\\x82"},
                      ShownCase{"ExactlyTheLimit", std::string(200, 'x'), 200, std::string(200, 'x')},
                      ShownCase{"OneOverTheLimit", std::string(201, 'x'), 200, std::string(200, 'x') + "…"},
                      // A character or an escape that would not fit whole is left out.
                      ShownCase{"CutBeforeACharacter", "xx" + euro + euro, 7, "xx" + euro + "…"},
                      ShownCase{"CutBeforeAnEscape", "xxxxx\x01", 8, "xxxxx…"},
                      ShownCase{"HugeInput", std::string(1 << 20, '\x02'), 200,
                                [] {
                                    std::string shown;
                                    // Each \x02 byte becomes a four-byte escape, so a limit of 200
                                    // holds exactly 50 escapes before the cut.
                                    for (int i = 0; i < 50; ++i)
                                        shown += "\\x02";
                                    return shown + "…";
                                }()}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
