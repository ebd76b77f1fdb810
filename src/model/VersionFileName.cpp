#include "model/VersionFileName.h"

#include <QRegularExpression>

namespace
{

const QString timeFormat = QStringLiteral("yyyy-MM-dd HH.mm.ss");
const QString suffix = QStringLiteral(".plist");

} // namespace

QString VersionFileName::format(const QDateTime& when, int ordinal)
{
    const QString stamp = when.toLocalTime().toString(timeFormat);
    return ordinal <= 1 ? stamp + suffix : stamp + QLatin1Char(' ') + QString::number(ordinal) + suffix;
}

std::optional<VersionFileName::Parts> VersionFileName::parse(const QString& name)
{
    // The number, when there is one, is 2 or more and has no leading zero, so that each version has one name.
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\d{4}-\\d{2}-\\d{2} \\d{2}\\.\\d{2}\\.\\d{2})(?: ([2-9]|[1-9]\\d{1,5}))?\\.plist$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    QDateTime when = QDateTime::fromString(match.captured(1), timeFormat);
    // A time the clock skipped (the hour a switch to summer time leaves out) is moved by Qt; it is no name
    // Branwick gave.
    if (!when.isValid() || when.toString(timeFormat) != match.captured(1))
        return std::nullopt;
    Parts parts;
    parts.when = when;
    parts.ordinal = match.capturedLength(2) > 0 ? match.captured(2).toInt() : 1;
    return parts;
}

bool VersionFileName::newer(const Parts& a, const Parts& b)
{
    if (a.when != b.when)
        return a.when > b.when;
    return a.ordinal > b.ordinal;
}
