/*
 * Tests VersionSummary::of, which reads the bytes of one version of a macro file, and optionally
 * those of the version before it, to count its items and what was added, removed and changed
 * between the two. The parameterized suite turns each pair of top-level item lists into whole
 * files through fileOf and checks the count, changeText and the balance between the two counts.
 * The separate tests cover the oldest version with nothing before it, input that is no macro
 * plist, and a broken version before, which leaves only the count.
 */
#include "browser/VersionSummary.h"
#include "support/QtPrinters.h"
#include "support/SmallMacroFile.h"

#include <gtest/gtest.h>

namespace
{

using F = SmallMacroFile;

// The bytes of a whole macro file whose top level holds items.
std::string fileOf(const QStringList& items)
{
    // The items are joined with nothing between them inside the submenu array of a root dict named
    // ROOT, so an empty list still gives a file with an empty array.
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                           "<key>name</key><string>ROOT</string><key>submenu</key><array>") +
            items.join(QString()) + QStringLiteral("</array></dict></plist>\n"))
        .toStdString();
}

// label names the test instance, before and version are the top-level items of the two files,
// items is the count expected for version and text is the changeText expected.
struct SummaryCase {
    const char* label;
    QStringList before;
    QStringList version;
    int items;
    const char* text;
};

void PrintTo(const SummaryCase& c, std::ostream* os)
{
    *os << c.label;
}

class VersionSummaryTest : public ::testing::TestWithParam<SummaryCase>
{
};

TEST_P(VersionSummaryTest, CountsItemsAndWhatChangedSinceTheVersionBefore)
{
    const SummaryCase& c = GetParam();
    const std::string before = fileOf(c.before);
    QString error;
    // error is only read when no summary comes back, where it goes into the failure message on the
    // next line.
    const std::optional<VersionSummary> summary = VersionSummary::of(fileOf(c.version), &before, &error);
    ASSERT_TRUE(summary) << error.toStdString();
    EXPECT_EQ(summary->items, c.items);
    EXPECT_EQ(summary->changeText(), QString::fromUtf8(c.text));
    // What was added and removed is what the count of items moved by.
    const VersionSummary earlier = *VersionSummary::of(before, nullptr);
    // In AddedRemovedAndChanged the count goes from 4 to 6, and 3 added less 1 removed also gives
    // 2; changed items move neither side.
    EXPECT_EQ(summary->items - earlier.items, summary->added - summary->removed);
}

// The minus in the texts is U+2212, not an ASCII hyphen. The cases show that an item is matched by
// its name and place: a rename or a move into a submenu counts as one removed and one added. A new
// submenu counts itself plus each of its items, as in "+3" for Greek with alpha and beta.
INSTANTIATE_TEST_SUITE_P(
    Changes, VersionSummaryTest,
    ::testing::Values(
        SummaryCase{"AddedRemovedAndChanged",
                    {F::macro("a", "1"), F::macro("b", "2"), F::macro("c", "3"), F::macro("gone")},
                    {F::macro("a", "1*"), F::macro("b", "2", "k"), F::macro("c", "3"), F::macro("n1"),
                     F::macro("n2"), F::macro("n3")},
                    6,
                    "+3 \u22121, 2 changed"},
        SummaryCase{"OnlyChanged", {F::macro("a", "1")}, {F::macro("a", "2")}, 1, "1 changed"},
        SummaryCase{"OnlyAdded", {F::macro("a")}, {F::macro("a"), F::macro("b")}, 2, "+1"},
        SummaryCase{"OnlyRemoved", {F::macro("a"), F::macro("b")}, {F::macro("a")}, 1, "\u22121"},
        SummaryCase{"ASubmenuAddedCountsWithItsItems",
                    {F::macro("a")},
                    {F::macro("a"), F::menu("Greek", {F::macro("alpha"), F::macro("beta")})},
                    4,
                    "+3"},
        SummaryCase{"AMacroMovedIntoASubmenuIsRemovedAndAdded",
                    {F::macro("a"), F::menu("M", {})},
                    {F::menu("M", {F::macro("a")})},
                    2,
                    "+1 \u22121"},
        SummaryCase{"SeparatorsAreNotItems",
                    {F::macro("a")},
                    {F::macro("a"), F::separator(), F::separator()},
                    1,
                    "no change to items"},
        SummaryCase{
            "ARenameIsRemovedAndAdded", {F::macro("old", "x")}, {F::macro("new", "x")}, 1, "+1 \u22121"}),
    [](const ::testing::TestParamInfo<SummaryCase>& info) { return std::string(info.param.label); });

TEST(VersionSummary, TheOldestVersionHasItemsButNoChange)
{
    const auto summary = VersionSummary::of(fileOf({F::macro("a"), F::menu("M", {F::macro("b")})}), nullptr);
    ASSERT_TRUE(summary);
    // Three items: a, the submenu M and the b inside it.
    EXPECT_EQ(summary->items, 3);
    EXPECT_FALSE(summary->comparedWithBefore);
    EXPECT_EQ(summary->changeText(), QString());
}

TEST(VersionSummary, AVersionThatIsNoMacroPlistHasNoSummary)
{
    QString error;
    const std::string before = fileOf({F::macro("a")});
    // A dict with no submenu array is refused even when a good version before is given, and the
    // reason is written to error.
    EXPECT_FALSE(
        VersionSummary::of("<plist version=\"1.0\"><dict><key>name</key></dict></plist>", &before, &error));
    EXPECT_FALSE(error.isEmpty());
    // Text that does not parse as XML is refused too, with no version before.
    EXPECT_FALSE(VersionSummary::of("not xml at all", nullptr, &error));
}

TEST(VersionSummary, ABrokenVersionBeforeLeavesOnlyTheCount)
{
    const std::string broken = "<plist><dict>";
    // A version before that cannot be read does not make the summary fail; it only drops the
    // comparison.
    const auto summary = VersionSummary::of(fileOf({F::macro("a"), F::macro("b")}), &broken);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->items, 2);
    EXPECT_FALSE(summary->comparedWithBefore);
    EXPECT_EQ(summary->changeText(), QString());
}

} // namespace
