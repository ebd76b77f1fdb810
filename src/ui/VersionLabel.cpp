/*
 * Words a version's time for the chooser: "Today" or "Yesterday" with the time, otherwise the full
 * date. The C locale is used throughout. entry adds the item count and the summary's change text
 * after a dash.
 */
#include "ui/VersionLabel.h"

#include "browser/VersionSummary.h"

#include <QLocale>

QString VersionLabel::relative(const QDateTime& when, const QDateTime& now)
{
    const QString time = QLocale::c().toString(when.time(), QStringLiteral("HH:mm"));
    // Counts calendar days between the dates, not 24-hour spans: 23:50 seen at 00:10 the next day
    // gives 1, "Yesterday 23:50". Two or more days, or a when after now (negative), fall to the
    // full date.
    const qint64 daysAgo = when.date().daysTo(now.date());
    if (daysAgo == 0)
        return QStringLiteral("Today ") + time;
    if (daysAgo == 1)
        return QStringLiteral("Yesterday ") + time;
    return dated(when);
}

QString VersionLabel::dated(const QDateTime& when)
{
    // The month's English short name whatever the system's language, as the rest of the window speaks.
    return QLocale::c().toString(when, QStringLiteral("d MMM yyyy HH:mm"));
}

QString VersionLabel::entry(const QDateTime& when, const QDateTime& now, const VersionSummary* summary)
{
    const QString name = relative(when, now) + QStringLiteral(" \u2014 ");
    if (!summary)
        return name + QStringLiteral("unreadable");
    QString text = name + (summary->items == 1 ? QStringLiteral("1 item")
                                               : QStringLiteral("%1 items").arg(summary->items));
    // The change text is added only when non-empty, leaving e.g. "Today 14:03 — 1 item".
    if (const QString change = summary->changeText(); !change.isEmpty())
        text += QStringLiteral(", ") + change;
    return text;
}
