#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The name of one kept version of a macro file: the local time it was recorded at, to the second, and its
// number within that second ("2026-12-12 17.40.05.plist", then "2026-12-12 17.40.05 2.plist"), so that a
// person browsing the folder sees the versions in order and can tell when each was kept.
class VersionFileName
{
public:
    // What a name says: the local time and the version's number within that second (1 for the first).
    struct Parts {
        QDateTime when;
        int ordinal = 1;
    };

    // The name of the ordinal-th version (from 1) recorded in the second of when, a local time.
    static QString format(const QDateTime& when, int ordinal = 1);
    // The time and number a name in the pattern stands for; none for any other name.
    static std::optional<Parts> parse(const QString& name);
    // True when a is a later version than b: a later second, or a higher number within the same second.
    static bool newer(const Parts& a, const Parts& b);
};
