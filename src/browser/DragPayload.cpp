#include "browser/DragPayload.h"

namespace
{
const QChar cr(13);
}

std::optional<QString> DragPayload::fragmentOf(const QString& text)
{
    const auto first = text.indexOf(cr);
    if (first < 0 || text.left(first).compare(QLatin1String("XMLplist"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const auto second = text.indexOf(cr, first + 1);
    if (second < 0)
        return std::nullopt;
    const QString rest = text.mid(second + 1);
    if (!rest.contains(cr))
        return std::nullopt;
    // The flag line is taken to be one character and its carriage return.
    return rest.mid(2);
}
