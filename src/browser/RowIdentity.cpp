#include "browser/RowIdentity.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace
{

// The index of the child of parent named name nearest to old among all shown, also past a gap: a filtered
// view shows only some children of a folder. Below before above at one distance; -1 when none is named so.
int nearestShown(const QHash<QString, MacroItem>& items, const QString& parent, int old, const QString& name)
{
    const QString prefix = parent.isEmpty() ? QString() : parent + QLatin1Char(',');
    int best = -1;
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        const QStringView key(it.key());
        if (!key.startsWith(prefix) || key.mid(prefix.size()).contains(QLatin1Char(',')) || it->name != name)
            continue;
        const int k = key.mid(prefix.size()).toInt();
        const int distance = std::abs(k - old), bestDistance = std::abs(best - old);
        if (best < 0 || distance < bestDistance || (distance == bestDistance && k > old))
            best = k;
    }
    return best;
}

// The index among the shown children of parent ("" for the top level) of the item named name, taken at
// old while the name there matches, else at the nearest index holding it; -1 when none does.
int childNamed(const TreeRows& rows, const QString& parent, int old, const QString& name)
{
    const QHash<QString, MacroItem>& items = rows.items();
    const auto nameAt = [&](int k) {
        const auto it = items.constFind(TreeRows::childPath(parent, k));
        return it == items.cend() ? std::optional<QString>() : std::optional<QString>(it->name);
    };
    int count = 0;
    while (nameAt(count))
        ++count;
    // Looking below before above at each distance: an insertion above moves items down.
    for (int distance = 0; distance <= std::max(old, count); ++distance) {
        for (int k : {old + distance, old - distance}) {
            if (k >= 0 && k < count && *nameAt(k) == name)
                return k;
        }
    }
    return nearestShown(items, parent, old, name);
}

} // namespace

RowIdentity RowIdentity::of(const TreeRows& rows, int i)
{
    RowIdentity identity;
    if (i < 0 || i >= rows.count())
        return identity;
    QString path;
    for (const QString& part : rows.row(i).path.split(QLatin1Char(','))) {
        path = TreeRows::childPath(path, part.toInt());
        identity.m_indices << part.toInt();
        identity.m_names << rows.items().value(path).name;
    }
    return identity;
}

QString RowIdentity::path() const
{
    QStringList parts;
    for (int k : m_indices)
        parts << QString::number(k);
    return parts.join(QLatin1Char(','));
}

int RowIdentity::findIn(const TreeRows& rows) const
{
    if (isNull())
        return -1;
    QString path;
    for (int level = 0; level < m_names.size(); ++level) {
        const int k = childNamed(rows, path, m_indices.at(level), m_names.at(level));
        if (k < 0)
            return -1;
        path = TreeRows::childPath(path, k);
    }
    return rows.indexOfPath(path);
}
