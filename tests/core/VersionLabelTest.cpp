/*
 * Tests the labels shown for kept versions. relative names a time as Today or Yesterday against
 * now, or by day, month and year otherwise. entry adds the version's item count and, when
 * compared, its change from the version before.
 */
#include "ui/VersionLabel.h"
#include "browser/VersionSummary.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{

QDateTime local(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

struct LabelCase {
    const char* when;
    const char* now;
    const char* label;
};

// Failure output shows the case's two times rather than the struct's bytes.
void PrintTo(const LabelCase& c, std::ostream* os)
{
    *os << c.when << " at " << c.now;
}

class VersionLabelTest : public ::testing::TestWithParam<LabelCase>
{
};

TEST_P(VersionLabelTest, NamesTheDayAsTheUserThinksOfIt)
{
    EXPECT_EQ(VersionLabel::relative(local(GetParam().when), local(GetParam().now)),
              QString::fromUtf8(GetParam().label));
}

// Yesterday is the previous calendar day, even one second after midnight or across a year end; two
// days back, and any time after now, get the full date. Seconds are dropped, not rounded, as
// 14:03:59 shows 14:03.
INSTANTIATE_TEST_SUITE_P(
    Days, VersionLabelTest,
    ::testing::Values(LabelCase{"2026-12-17 14:03:59", "2026-12-17 23:00:00", "Today 14:03"},
                      LabelCase{"2026-12-17 00:00:00", "2026-12-17 23:59:59", "Today 00:00"},
                      LabelCase{"2026-12-16 23:59:59", "2026-12-17 00:00:01", "Yesterday 23:59"},
                      LabelCase{"2026-12-16 09:12:00", "2026-12-17 23:00:00", "Yesterday 09:12"},
                      LabelCase{"2026-12-15 23:59:00", "2026-12-17 00:00:01", "15 Dec 2026 23:59"},
                      LabelCase{"2026-12-12 17:40:05", "2026-12-17 10:00:00", "12 Dec 2026 17:40"},
                      LabelCase{"2025-12-31 08:05:00", "2026-01-01 08:00:00", "Yesterday 08:05"},
                      LabelCase{"2026-03-02 07:00:00", "2026-12-17 10:00:00", "2 Mar 2026 07:00"},
                      LabelCase{"2026-12-18 09:00:00", "2026-12-17 10:00:00", "18 Dec 2026 09:00"}));

TEST(VersionLabel, TheEntryAddsItemsAndTheChange)
{
    const QDateTime now = local("2026-12-17 23:00:00");
    VersionSummary summary;
    summary.items = 312;
    // Without comparedWithBefore, only the item count follows the time.
    EXPECT_EQ(VersionLabel::entry(local("2026-12-17 14:03:00"), now, &summary),
              QStringLiteral("Today 14:03 \u2014 312 items"));
    summary.comparedWithBefore = true;
    summary.added = 3;
    summary.removed = 1;
    summary.changed = 2;
    EXPECT_EQ(VersionLabel::entry(local("2026-12-17 14:03:00"), now, &summary),
              QStringLiteral("Today 14:03 \u2014 312 items, +3 \u22121, 2 changed"));
    summary.items = 1;
    summary.added = summary.removed = summary.changed = 0;
    EXPECT_EQ(VersionLabel::entry(local("2026-12-12 17:40:00"), now, &summary),
              QStringLiteral("12 Dec 2026 17:40 \u2014 1 item, no change to items"));
    // A null summary stands for a version that could not be read.
    EXPECT_EQ(VersionLabel::entry(local("2026-12-12 17:40:00"), now, nullptr),
              QStringLiteral("12 Dec 2026 17:40 \u2014 unreadable"));
}

} // namespace
