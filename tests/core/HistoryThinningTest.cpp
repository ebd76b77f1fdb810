/*
 * Checks HistoryThinning::removals, which takes saved versions with their times and sizes plus a
 * moment "now" and returns the indices of the versions to let go. A parameterised table pins each
 * edge of the rule. Every version of the last 24 hours stays. Older ones keep the newest of each
 * day up to 30 days, and the newest of each Monday-to-Sunday week beyond that. The newest version
 * always stays. Past 50 MB of kept versions, the oldest go. A last test checks that thinning its
 * own result lets nothing more go.
 */
#include "model/HistoryThinning.h"
#include "support/QtPrinters.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace
{

// Decimal megabytes: the 50 MB cap in the cases is 50 * 1'000'000 bytes, so 20 + 20 + 10 MB sits
// exactly on it and one byte more tips it over.
constexpr qint64 MB = 1'000'000;

// Times in UTC, so that days and weeks do not depend on the machine's time zone.
QDateTime at(const char* text)
{
    // The text is parsed as a wall-clock time, and setTimeZone then relabels that same date and
    // time as UTC rather than converting it, so "2026-12-16 12:00:00" means noon UTC on every
    // machine.
    QDateTime when = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    when.setTimeZone(QTimeZone::utc());
    return when;
}

// bytes defaults to 1000, so cases that give no size stay far below the 50 MB cap and test only
// the time rule.
struct Kept {
    const char* when;
    qint64 bytes = 1000;
};

// removed is written with the same text as the entries of versions, so the test compares strings,
// and its order must match the order in which removals returns indices.
struct ThinningCase {
    const char* label;
    const char* now;
    std::vector<Kept> versions; // newest first
    QStringList removed;        // the times of the versions let go
};

// Lets gtest name a failing case by its label instead of printing its lists.
void PrintTo(const ThinningCase& c, std::ostream* os)
{
    *os << c.label;
}

class HistoryThinningTest : public ::testing::TestWithParam<ThinningCase>
{
};

// Builds the versions in the table's newest-first order and maps each returned index back to its
// text. The comparison is order-sensitive, so every expected list follows table order: in
// OverFiftyMegabytesTheOldestGoFirst, index 2 (09:00) comes before index 3 (08:00).
TEST_P(HistoryThinningTest, LetsGoExactlyTheVersionsTheRuleDoesNotKeep)
{
    const ThinningCase& c = GetParam();
    QList<HistoryThinning::Version> versions;
    for (const Kept& kept : c.versions)
        versions.append({at(kept.when), kept.bytes});
    QStringList removed;
    // std::vector::at checks the index, so an index outside the table throws rather than reading
    // past it.
    for (const int i : HistoryThinning::removals(versions, at(c.now)))
        removed << QString::fromLatin1(c.versions.at(size_t(i)).when);
    EXPECT_EQ(removed, c.removed);
}

// Mostly at Wednesday 16 December 2026, 12:00, 30 days after Monday 16 November, 12:00; the cases at the
// 30-day edge are at 18 November 00:00:30, 30 days after Monday 19 October 00:00:30.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, HistoryThinningTest,
    ::testing::Values(
        ThinningCase{"EveryVersionOfTheLast24HoursStays",
                     "2026-12-16 12:00:00",
                     {{"2026-12-16 11:59:59"},
                      {"2026-12-16 11:59:59"},
                      {"2026-12-16 00:00:00"},
                      {"2026-12-15 23:59:59"},
                      {"2026-12-15 12:00:01"}},
                     {}},
        ThinningCase{"Exactly24HoursOldStaysOneSecondMoreGoes",
                     "2026-12-16 12:00:00",
                     {{"2026-12-16 09:00:00"}, {"2026-12-15 12:00:00"}, {"2026-12-15 11:59:59"}},
                     {"2026-12-15 11:59:59"}},
        ThinningCase{"OlderThanADayTheNewestOfEachDayStays",
                     "2026-12-16 12:00:00",
                     {{"2026-12-16 09:00:00"},
                      {"2026-12-14 23:59:59"},
                      {"2026-12-14 18:00:00"},
                      {"2026-12-14 00:00:00"},
                      {"2026-12-13 23:59:59"},
                      {"2026-12-13 08:00:00"}},
                     {"2026-12-14 18:00:00", "2026-12-14 00:00:00", "2026-12-13 08:00:00"}},
        ThinningCase{"WithinThirtyDaysEachDayOfOneWeekStays",
                     "2026-12-16 12:00:00",
                     {{"2026-12-16 09:00:00"},
                      {"2026-11-22 10:00:00"},
                      {"2026-11-21 10:00:00"},
                      {"2026-11-17 10:00:00"},
                      {"2026-11-16 12:00:00"}},
                     {}},
        ThinningCase{"ExactlyThirtyDaysOldIsStillJudgedByItsDay",
                     "2026-11-18 00:00:30",
                     {{"2026-11-18 00:00:00"}, {"2026-10-20 10:00:00"}, {"2026-10-19 00:00:30"}},
                     {}},
        ThinningCase{"OneSecondPastThirtyDaysIsJudgedByItsWeek",
                     "2026-11-18 00:00:30",
                     {{"2026-11-18 00:00:00"}, {"2026-10-20 10:00:00"}, {"2026-10-19 00:00:29"}},
                     {"2026-10-19 00:00:29"}},
        ThinningCase{
            "BeforeThirtyDaysTheNewestOfEachMondayToSundayWeekStays",
            "2026-12-16 12:00:00",
            {{"2026-12-16 09:00:00"},
             {"2026-11-15 23:59:59"}, // Sunday, week 46
             {"2026-11-15 08:00:00"},
             {"2026-11-12 10:00:00"},
             {"2026-11-09 00:00:00"}, // Monday, week 46
             {"2026-11-08 23:59:59"}, // Sunday, week 45
             {"2026-11-02 00:00:00"}},
            {"2026-11-15 08:00:00", "2026-11-12 10:00:00", "2026-11-09 00:00:00", "2026-11-02 00:00:00"}},
        ThinningCase{"AWeekAcrossNewYearIsOneWeek",
                     "2026-12-16 12:00:00",
                     {{"2026-12-16 09:00:00"},
                      {"2021-01-04 09:00:00"},  // week 1 of 2021
                      {"2021-01-01 09:00:00"},  // Friday of week 53 of 2020
                      {"2020-12-31 09:00:00"}}, // Thursday of the same week
                     {"2020-12-31 09:00:00"}},
        ThinningCase{"TheNewestStaysHoweverOld",
                     "2026-12-16 12:00:00",
                     {{"2024-03-01 09:00:00"}, {"2024-02-29 09:00:00"}, {"2023-01-01 09:00:00"}},
                     {"2024-02-29 09:00:00"}},
        ThinningCase{"ExactlyFiftyMegabytesAllStay",
                     "2026-12-16 12:00:00",
                     {{"2026-12-16 11:00:00", 20 * MB},
                      {"2026-12-16 10:00:00", 20 * MB},
                      {"2026-12-16 09:00:00", 10 * MB}},
                     {}},
        ThinningCase{"OneByteOverFiftyMegabytesTheOldestGoes",
                     "2026-12-16 12:00:00",
                     {{"2026-12-16 11:00:00", 20 * MB},
                      {"2026-12-16 10:00:00", 20 * MB},
                      {"2026-12-16 09:00:00", 10 * MB + 1}},
                     {"2026-12-16 09:00:00"}},
        ThinningCase{"OverFiftyMegabytesTheOldestGoFirst",
                     "2026-12-16 12:00:00",
                     {{"2026-12-16 11:00:00", 20 * MB},
                      {"2026-12-16 10:00:00", 20 * MB},
                      {"2026-12-16 09:00:00", 15 * MB},
                      {"2026-12-16 08:00:00", 1}},
                     {"2026-12-16 09:00:00", "2026-12-16 08:00:00"}},
        ThinningCase{"OverFiftyMegabytesOnlyTheKeptCount",
                     "2026-12-16 12:00:00",
                     {{"2026-12-16 11:00:00", 30 * MB},
                      {"2026-12-10 10:00:00", 20 * MB},
                      {"2026-12-10 09:00:00", 40 * MB}},
                     {"2026-12-10 09:00:00"}},
        ThinningCase{"ANewestLargerThanFiftyMegabytesStaysAlone",
                     "2026-12-16 12:00:00",
                     {{"2026-12-16 11:00:00", 60 * MB}, {"2026-12-16 10:00:00", 1}},
                     {"2026-12-16 10:00:00"}},
        ThinningCase{"AVersionFromTheFutureCountsAsRecent",
                     "2026-12-16 12:00:00",
                     {{"2027-01-01 09:00:00"}, {"2026-12-16 11:00:00"}, {"2026-12-16 10:00:00"}},
                     {}}),
    [](const ::testing::TestParamInfo<ThinningCase>& info) { return std::string(info.param.label); });

// 120 days of versions every 5 hours gives 576 versions of 100,000 bytes. That is 57.6 MB before
// thinning but at most 5.1 MB after, so the second run meets only the time rule.
TEST(HistoryThinning, TheRuleIsSettled)
{
    // Thinning what thinning kept lets nothing more go at the same moment, so running it after every
    // recording never eats into the history by itself.
    const QDateTime now = at("2026-12-16 12:00:00");
    QList<HistoryThinning::Version> versions;
    for (int hours = 0; hours < 24 * 120; hours += 5)
        versions.append({now.addSecs(-qint64(hours) * 3600), 100 * 1000});
    const QList<int> removed = HistoryThinning::removals(versions, now);
    QList<HistoryThinning::Version> kept;
    // Survivors keep their newest-first order, the same order the table cases hand to removals.
    for (int i = 0; i < versions.size(); ++i) {
        if (!removed.contains(i))
            kept.append(versions.at(i));
    }
    // Requiring some removals first means the final check cannot pass merely because nothing was
    // ever thinned.
    EXPECT_FALSE(removed.isEmpty());
    // The bound counts the five versions within 24 hours (hours 0, 5, 10, 15 and 20), at most 31
    // days up to the 30-day edge, and 15 weeks for the remaining ninety days, with room for
    // partial weeks at either end.
    EXPECT_LE(kept.size(), 5 + 31 + 15); // the last day, a month of days, four months of weeks
    EXPECT_TRUE(HistoryThinning::removals(kept, now).isEmpty());
}

} // namespace
