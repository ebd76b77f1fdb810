/*
 * Tests how kept versions are named: format makes a file name from a local time and an ordinal,
 * parse reads such a name back into Parts, and newer orders Parts by second and then by ordinal.
 */
#include "model/VersionFileName.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{

// Reads text as a local date and time to the second, the precision that names carry.
QDateTime local(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

TEST(VersionFileName, NamesAVersionByItsLocalTimeAndNumber)
{
    // Ordinal 1, the default, adds nothing; higher ordinals follow the time after a space, and
    // colons in the time become dots.
    EXPECT_EQ(VersionFileName::format(local("2026-12-12 17:40:05")),
              QStringLiteral("2026-12-12 17.40.05.plist"));
    EXPECT_EQ(VersionFileName::format(local("2026-01-02 03:04:05"), 2),
              QStringLiteral("2026-01-02 03.04.05 2.plist"));
    EXPECT_EQ(VersionFileName::format(local("2026-01-02 03:04:05"), 13),
              QStringLiteral("2026-01-02 03.04.05 13.plist"));
}

TEST(VersionFileName, ReadsBackTheNamesItGives)
{
    // The round trip covers ordinals of one, two and three digits.
    for (const int ordinal : {1, 2, 9, 10, 250}) {
        const QDateTime when = local("2026-12-12 17:40:05");
        const auto parts = VersionFileName::parse(VersionFileName::format(when, ordinal));
        ASSERT_TRUE(parts) << ordinal;
        EXPECT_EQ(parts->when, when);
        EXPECT_EQ(parts->ordinal, ordinal);
    }
}

class VersionFileNameRejects : public ::testing::TestWithParam<const char*>
{
};

TEST_P(VersionFileNameRejects, NamesNotInThePattern)
{
    EXPECT_FALSE(VersionFileName::parse(QString::fromUtf8(GetParam())));
}

// Each name breaks one rule: a wrong extension or trailing suffix, colons in the time, an explicit
// ordinal 1, a leading zero, an empty or non-digit ordinal, an impossible month, day, hour or
// minute, a doubled space or a two-digit year.
INSTANTIATE_TEST_SUITE_P(
    Names, VersionFileNameRejects,
    ::testing::Values("notes.txt", "Macros_Latex_orig.plist", "2026-12-12 17.40.05.txt",
                      "2026-12-12 17.40.05.plist.bak", "2026-12-12 17:40:05.plist",
                      "2026-12-12 17.40.05 1.plist", "2026-12-12 17.40.05 02.plist",
                      "2026-12-12 17.40.05 .plist", "2026-12-12 17.40.05 x.plist",
                      "2026-13-12 17.40.05.plist", "2026-02-30 17.40.05.plist", "2026-12-12 24.00.00.plist",
                      "2026-12-12 17.60.05.plist", "2026-12-12  17.40.05.plist", "26-12-12 17.40.05.plist",
                      "\xef\xbc\x92\xef\xbc\x90\xef\xbc\x92\xef\xbc\x96-12-12 17.40.05.plist"));

TEST(VersionFileName, OrdersBySecondThenNumber)
{
    const VersionFileName::Parts first{local("2026-12-12 17:40:05"), 1};
    const VersionFileName::Parts second{local("2026-12-12 17:40:05"), 2};
    const VersionFileName::Parts tenth{local("2026-12-12 17:40:05"), 10};
    const VersionFileName::Parts later{local("2026-12-12 17:40:06"), 1};
    EXPECT_TRUE(VersionFileName::newer(second, first));
    EXPECT_TRUE(VersionFileName::newer(tenth, second));
    EXPECT_TRUE(VersionFileName::newer(later, tenth));
    // newer is strict, so equal Parts are not newer than each other.
    EXPECT_FALSE(VersionFileName::newer(first, first));
}

} // namespace
