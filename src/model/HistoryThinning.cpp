#include "model/HistoryThinning.h"

#include <QSet>

namespace
{

// The week of day as one number: the ISO week-numbering year and week, which run Monday to Sunday.
int weekOf(const QDate& day)
{
    int year = 0;
    const int week = day.weekNumber(&year);
    return year * 100 + week;
}

} // namespace

QList<int> HistoryThinning::removals(const QList<Version>& versions, const QDateTime& now, qint64 maxBytes)
{
    const QDateTime dayAgo = now.addSecs(-24 * 60 * 60);
    const QDateTime monthAgo = now.addDays(-30);
    QList<bool> keep(versions.size(), false);
    QSet<qint64> daysSeen;
    QSet<int> weeksSeen;
    // Newest first, so the first version met of a day or week is its newest. Recent versions count too: an
    // older version of a day whose newest is within the last 24 hours goes, as that newest will stand for
    // the day once it is older.
    for (int i = 0; i < versions.size(); ++i) {
        const QDateTime& when = versions.at(i).when;
        const QDate day = when.date();
        const bool newestOfDay = !daysSeen.contains(day.toJulianDay());
        const bool newestOfWeek = !weeksSeen.contains(weekOf(day));
        daysSeen.insert(day.toJulianDay());
        weeksSeen.insert(weekOf(day));
        if (i == 0 || when >= dayAgo)
            keep[i] = true;
        else if (when >= monthAgo)
            keep[i] = newestOfDay;
        else
            keep[i] = newestOfWeek;
    }

    qint64 total = 0;
    for (int i = 0; i < versions.size(); ++i) {
        if (keep.at(i))
            total += versions.at(i).bytes;
    }
    // Oldest first, never the newest.
    for (int i = int(versions.size()) - 1; i > 0 && total > maxBytes; --i) {
        if (keep.at(i)) {
            keep[i] = false;
            total -= versions.at(i).bytes;
        }
    }

    QList<int> removed;
    for (int i = 0; i < versions.size(); ++i) {
        if (!keep.at(i))
            removed.append(i);
    }
    return removed;
}
