#include "model/MacroPlistCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// A macro file with one macro whose content is @, and room around the top dict (^ before, $ after).
const std::string fileTemplate =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<plist version=\"1.0\">^<dict>\n\t<key>submenu</key>\n\t<array>\n"
    "\t\t<dict><key>name</key><string>A</string><key>content</key><string>@</string>"
    "</dict>\n\t</array>\n</dict>$</plist>\n";

std::string fileWith(const std::string& content, const std::string& before = "\n",
                     const std::string& after = "\n")
{
    std::string text = fileTemplate;
    text.replace(text.find('@'), 1, content);
    text.replace(text.find('^'), 1, before);
    text.replace(text.find('$'), 1, after);
    return text;
}

struct EdgeCase {
    const char* name;
    std::string bytes;
    const char* reason; // a part of the reason the check must give; nullptr: the bytes must pass
};

class MacroPlistCheckEdges : public testing::TestWithParam<EdgeCase>
{
};

// The last control character below the space, raw or referenced, and text where only elements may stand.
TEST_P(MacroPlistCheckEdges, GivesTheVerdict)
{
    const MacroPlistCheck::Result result = MacroPlistCheck::checkFile(GetParam().bytes);
    if (!GetParam().reason) {
        EXPECT_TRUE(result.ok) << result.message();
        return;
    }
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message().find(GetParam().reason), std::string::npos)
        << "reason given: " << result.message() << "\nexpected a part: " << GetParam().reason;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MacroPlistCheckEdges,
    testing::Values(
        EdgeCase{"Plain", fileWith("x"), nullptr},
        EdgeCase{"TabLineFeedReturn", fileWith("a\tb\nc\rd&#9;&#xA;&#xD;"), nullptr},
        EdgeCase{"RawUnitSeparator", fileWith("a\x1f"), "the character U+001F, which XML 1.0 forbids"},
        EdgeCase{"HexReferenceToUnitSeparator", fileWith("a&#x1F;"), "a character XML 1.0 forbids (&#x1F;)"},
        EdgeCase{"DecimalReferenceToUnitSeparator", fileWith("a&#31;"),
                 "a character XML 1.0 forbids (&#31;)"},
        EdgeCase{"RawDelete", fileWith("a\x7f"), nullptr},
        EdgeCase{"TextBeforeTheTopDict", fileWith("x", "\nstray\n"), "text inside <plist>"},
        EdgeCase{"TextAfterTheTopDict", fileWith("x", "\n", "\nstray\n"), "text inside <plist>"},
        EdgeCase{"ReferenceInsidePlist", fileWith("x", "&#x41;"), "text inside <plist>"},
        EdgeCase{"CdataInsidePlist", fileWith("x", "<![CDATA[x]]>"), "a CDATA section inside <plist>"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
