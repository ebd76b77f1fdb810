// The character and markup scans read long runs of plain text many bytes at a time: a fault must still be
// found at its own byte wherever it falls in such a run.
#include "model/PlistCharacters.h"
#include "model/MacroPlistCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct RunCase {
    const char* name;
    std::string inserted;
    const char* fault; // part of the reason; nullptr when the text is sound
};

void PrintTo(const RunCase& c, std::ostream* os)
{
    *os << c.name;
}

const RunCase runCases[] = {
    {"Control", "\x01", "U+0001"},
    {"Nul", std::string(1, '\0'), "U+0000"},
    {"ByteThatIsNotUtf8", "\xFF", "not UTF-8"},
    {"TruncatedSequence", "\xC3", "not UTF-8"},
    {"ByteOrderMark", "\xEF\xBB\xBF", "U+FEFF"},
    {"NonCharacter", "\xEF\xBF\xBE", "U+FFFE"},
    {"Delete", "\x7F", nullptr},
    {"Space", " ", nullptr},
    {"WhiteSpaceControls", "\t\n\r", nullptr},
    {"TwoByteLetter", "\xC3\xA9", nullptr},
    {"FourByteEmoji", "\xF0\x9F\x98\x80", nullptr},
};

class CharacterRunTest : public ::testing::TestWithParam<RunCase>
{
};

TEST_P(CharacterRunTest, FindsTheFaultAtEveryPlaceOfALongRun)
{
    for (size_t before = 0; before <= 17; ++before) {
        for (size_t after : {0, 1, 7, 8, 19}) {
            const std::string text = std::string(before, 'x') + GetParam().inserted + std::string(after, 'y');
            const PlistCheckFault fault = PlistCharacters::checkUtf8(text, 100);
            SCOPED_TRACE("at " + std::to_string(before) + ", followed by " + std::to_string(after));
            if (!GetParam().fault) {
                EXPECT_FALSE(fault.found()) << fault.reason;
                continue;
            }
            EXPECT_NE(fault.reason.find(GetParam().fault), std::string::npos) << fault.reason;
            EXPECT_EQ(fault.offset, 100 + static_cast<long long>(before));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CharacterRunTest, ::testing::ValuesIn(runCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Inside a string the markup scan skips to the next character that may end or change the text.
TEST(MarkupRun, FindsReferencesAndCdataEndsAtEveryPlaceOfALongRun)
{
    const struct {
        std::string inserted;
        const char* fault;
    } cases[] = {{"&bogus;", "&bogus;"}, {"]]>", "\"]]>\" in text"}, {"&", "a bare &"}};
    for (const auto& c : cases) {
        for (size_t before = 0; before <= 40; before += 3) {
            const std::string fragment = "<dict><key>k</key><string>" + std::string(before, 'x') + "]" +
                                         c.inserted + std::string(25, 'y') + "</string></dict>";
            const MacroPlistCheck::Result result = MacroPlistCheck::checkFragment(fragment);
            SCOPED_TRACE(fragment);
            EXPECT_NE(result.reason.find(c.fault), std::string::npos) << result.message();
            EXPECT_EQ(result.offset, static_cast<long long>(fragment.find(c.inserted, 26 + before)));
        }
        EXPECT_TRUE(MacroPlistCheck::checkFragment("<dict><key>k</key><string>" + std::string(50, ']') +
                                                   "&amp;&#233;</string></dict>"));
    }
}

} // namespace
