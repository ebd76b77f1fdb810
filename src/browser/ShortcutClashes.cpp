/*
 * Finds the macros of one file that share a shortcut, keyed by the canonical stored form where
 * MacroShortcut parses the text and by the trimmed text where it does not. find groups a
 * MacroItemTree's macros by that key, mayHaveClashes is a quick test run on the XML itself,
 * usersOf checks one shortcut against the rest, and note words a clash list.
 */
#include "browser/ShortcutClashes.h"

#include "model/MacroItem.h"
#include "model/MacroShortcut.h"

#include <QMap>
#include <QSet>

namespace
{

// True when two dicts below array hold the same non-blank "key" text (in canonical form where understood);
// seen collects the texts met so far.
bool anyKeyTwice(pugi::xml_node array, QSet<QString>& seen)
{
    for (pugi::xml_node dict = array.first_child(); dict; dict = dict.next_sibling()) {
        // A plist dict's children alternate key and value, so the walk steps two siblings at a
        // time; a submenu's array is searched with the same seen set, so texts at different depths
        // are compared too.
        for (pugi::xml_node key = dict.first_child(); key; key = key.next_sibling().next_sibling()) {
            const pugi::xml_node value = key.next_sibling();
            const char* name = MacroItem::firstText(key);
            if (qstricmp(name, "submenu") == 0) {
                if (anyKeyTwice(value, seen))
                    return true;
            } else if (qstricmp(name, "key") == 0) {
                const QString stored = QString::fromUtf8(MacroItem::firstText(value)).trimmed();
                if (stored.isEmpty())
                    continue;
                const MacroShortcut::Parsed parsed = MacroShortcut::parse(stored);
                // Unlike find, an unparsed text is not kept apart from canonical forms here, so
                // this can answer true where find then finds nothing.
                const QString form = parsed ? parsed.shortcut.toStored() : stored;
                if (seen.contains(form))
                    return true;
                seen.insert(form);
            }
        }
    }
    return false;
}

} // namespace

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
        // "e+ShiftKey" and "E+ShiftKey" parse to one stored form and share a list; an unparsed
        // text is keyed as NUL plus its trimmed text.
        byShortcut[parsed ? parsed.shortcut.toStored() : QChar(0) + stored.trimmed()].append(i);
    }
    QHash<int, QList<int>> clashes;
    for (const QList<int>& sharing : std::as_const(byShortcut)) {
        if (sharing.size() < 2)
            continue;
        // Each macro gets the others of its group in ascending row order: when rows 4, 9 and 12
        // share a shortcut, 9 gets [4, 12].
        for (int i : sharing) {
            QList<int> others = sharing;
            others.removeOne(i);
            clashes.insert(i, others);
        }
    }
    return clashes;
}

bool ShortcutClashes::mayHaveClashes(pugi::xml_node array)
{
    QSet<QString> seen;
    return anyKeyTwice(array, seen);
}

QList<int> ShortcutClashes::usersOf(const MacroItemTree& tree, const QString& stored,
                                    const QString& exceptPath)
{
    QList<int> users;
    if (stored.trimmed().isEmpty())
        return users;
    for (int i = 0; i < tree.size(); ++i) {
        if (tree.isMacro(i) && tree.node(i).path != exceptPath &&
            MacroShortcut::sameStored(tree.node(i).item.shortcut, stored))
            users << i;
    }
    return users;
}

QString ShortcutClashes::note(const MacroItemTree& tree, const QList<int>& others)
{
    QStringList names;
    for (int i : others)
        names << QStringLiteral("\u201C") + tree.namePath(i).join(QStringLiteral(" \u203A ")) +
                     QStringLiteral("\u201D");
    if (names.isEmpty())
        return {};
    // Three names give "Same shortcut as “A”, “B” and “C”"; one gives only "Same shortcut as “A”".
    const QString last = names.takeLast();
    return QStringLiteral("Same shortcut as ") +
           (names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last);
}
