#pragma once

#include <QDateTime>
#include <QList>

// Which kept versions of a macro file to let go, as Time Machine thins its backups: every version of the
// last 24 hours stays; of older ones, the newest of each day for 30 days and the newest of each week before
// that; then, while the versions left take more than the byte limit, the oldest go. The newest version
// always stays. Days and weeks (Monday to Sunday) are those of the times' own calendar, local for
// versions named by local time.
class HistoryThinning
{
public:
    // One kept version: when it was recorded and its size in bytes.
    struct Version {
        QDateTime when;
        qint64 bytes = 0;
    };

    // 50 MB, counted as the Finder counts.
    static constexpr qint64 defaultMaxBytes = 50'000'000;

    // The indices of the versions (given newest first) that the rule lets go at time now, in ascending order.
    static QList<int> removals(const QList<Version>& versions, const QDateTime& now,
                               qint64 maxBytes = defaultMaxBytes);
};
