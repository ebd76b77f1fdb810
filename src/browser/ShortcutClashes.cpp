#include "browser/ShortcutClashes.h"

#include "model/MacroShortcut.h"

#include <QMap>

QHash<int, QList<int>> ShortcutClashes::find(const MacroItemTree& tree)
{
    // Keyed by the stored form, or by the trimmed text behind a NUL for texts not understood, so that
    // the two kinds never meet.
    QMap<QString, QList<int>> byShortcut;
    for (int i = 0; i < tree.size(); ++i) {
        const QString& stored = tree.node(i).item.shortcut;
        if (!tree.isMacro(i) || stored.trimmed().isEmpty())
            continue;
        const MacroShortcut::Parsed parsed = MacroShortcut::parse(stored);
        byShortcut[parsed ? parsed.shortcut.toStored() : QChar(0) + stored.trimmed()].append(i);
    }
    QHash<int, QList<int>> clashes;
    for (const QList<int>& sharing : std::as_const(byShortcut)) {
        if (sharing.size() < 2)
            continue;
        for (int i : sharing) {
            QList<int> others = sharing;
            others.removeOne(i);
            clashes.insert(i, others);
        }
    }
    return clashes;
}

QString ShortcutClashes::note(const MacroItemTree& tree, const QList<int>& others)
{
    QStringList names;
    for (int i : others)
        names << QStringLiteral("\u201C") + tree.namePath(i).join(QStringLiteral(" \u203A ")) +
                     QStringLiteral("\u201D");
    if (names.isEmpty())
        return {};
    const QString last = names.takeLast();
    return QStringLiteral("Same shortcut as ") +
           (names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last);
}
