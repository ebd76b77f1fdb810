#pragma once

#include <QDateTime>
#include <QString>

class VersionSummary;

// How the list of earlier versions names a version: by its day as the user thinks of it ("Today 14:03",
// "Yesterday 09:12", "12 Dec 2026 17:40"), then what it holds and what changed since the version before.
class VersionLabel
{
public:
    // when, named relative to now's day: "Today 14:03", "Yesterday 09:12", else "12 Dec 2026 17:40".
    static QString relative(const QDateTime& when, const QDateTime& now);
    // when with its full date, as a question names it: "12 Dec 2026 17:40".
    static QString dated(const QDateTime& when);
    // The chooser's entry: "Today 14:03 — 312 items, +3 −1, 2 changed"; with no summary (the version is
    // no macro plist) "Today 14:03 — unreadable".
    static QString entry(const QDateTime& when, const QDateTime& now, const VersionSummary* summary);
};
