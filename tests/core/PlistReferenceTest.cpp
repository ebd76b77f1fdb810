/*
 * Checks the tests' own plist reader against macro files whose counts are known, and checks that
 * it refuses malformed text, since the other tests trust what it reads. Each file case carries its
 * expected counts of top-level rows, items, submenus and separators, and each case is named by its
 * file's label.
 */
#include "support/PlistReference.h"
#include "support/MacroFileCase.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

namespace
{

// A macro file and the counts it has, counted by hand (TeXShop's as documented beside them).
struct CountCase {
    MacroFileCase file;
    // Expected counts for the file, compared one by one with what PlistReference::count finds.
    int topLevel, items, submenus, separators;
};

void PrintTo(const CountCase& c, std::ostream* os)
{
    // A failing case is reported the way its file prints itself.
    PrintTo(c.file, os);
}

class PlistReferenceCounts : public ::testing::TestWithParam<CountCase>
{
};

} // namespace

// The reference reader must agree with the counts the files are known to have; every other test
// trusts it.
TEST_P(PlistReferenceCounts, AgreeWithTheKnownCounts)
{
    const CountCase& c = GetParam();
    SKIP_WITHOUT_MACRO_FILE(c.file);
    QString error;
    const auto root = PlistReference::read(c.file.path(), &error);
    ASSERT_TRUE(root) << error.toStdString();
    const auto counts = PlistReference::count(*root);
    EXPECT_EQ(counts.topLevel, c.topLevel);
    EXPECT_EQ(counts.items, c.items);
    EXPECT_EQ(counts.submenus, c.submenus);
    EXPECT_EQ(counts.separators, c.separators);
}

INSTANTIATE_TEST_SUITE_P(
    MacroFiles, PlistReferenceCounts,
    ::testing::Values(CountCase{MacroFileCase::texshop("Macros_Latex.plist"), 33, 137, 18, 8},
                      CountCase{MacroFileCase::texshop("Macros_Context.plist"), 14, 80, 17, 1},
                      CountCase{MacroFileCase::sample("installed/Macros_LaTeX.plist"), 14, 49, 10, 4},
                      CountCase{MacroFileCase::sample("installed/Macros_ConTeXt.plist"), 7, 11, 2, 1},
                      CountCase{MacroFileCase::sample("bundle/Macros_latex.plist"), 11, 34, 7, 2},
                      CountCase{MacroFileCase::sample("bundle/Macros_ConTeXt.plist"), 5, 7, 1, 1},
                      CountCase{MacroFileCase::sample("new/Macros_New.plist"), 5, 13, 3, 1}),
    [](const auto& info) { return info.param.file.label(); });

TEST(PlistReference, RejectsMalformedText)
{
    QString error;
    // A key with no value, inside a dict that is never closed, must fail to parse and must say
    // why.
    EXPECT_FALSE(PlistReference::parse("<plist><dict><key>a</key></plist>", &error));
    EXPECT_FALSE(error.isEmpty());
}
