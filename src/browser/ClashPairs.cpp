#include "browser/ClashPairs.h"

#include "browser/MacroItemTree.h"
#include "browser/ShortcutClashes.h"
#include "model/MacroShortcut.h"

#include <QStringList>

#include <algorithm>

ClashPairs ClashPairs::of(pugi::xml_node array)
{
    ClashPairs pairs;
    if (!array || !ShortcutClashes::mayHaveClashes(array))
        return pairs;
    const MacroItemTree tree = MacroItemTree::read(array);
    const auto quoted = [&tree](int i) {
        return QStringLiteral("\u201C") + tree.namePath(i).join(QStringLiteral(" \u203A ")) +
               QStringLiteral("\u201D");
    };
    const QHash<int, QList<int>> clashes = ShortcutClashes::find(tree);
    for (auto it = clashes.cbegin(); it != clashes.cend(); ++it) {
        for (int other : it.value()) {
            // Each pair once, the one earlier in the file named first.
            if (other < it.key())
                continue;
            const QString shortcut =
                MacroShortcut::display(tree.node(other).item.shortcut, MacroShortcut::nativeNotation());
            ++pairs.m_pairs[quoted(it.key()) + QStringLiteral(" and ") + quoted(other) +
                            QStringLiteral(" now have the same shortcut, ") + shortcut + QLatin1Char('.')];
        }
    }
    return pairs;
}

QString ClashPairs::noticeOfNew(const ClashPairs& before) const
{
    QStringList sentences;
    for (auto it = m_pairs.cbegin(); it != m_pairs.cend(); ++it) {
        if (it.value() > before.m_pairs.value(it.key()))
            sentences << it.key();
    }
    // In a steady order, whatever the hash's.
    std::sort(sentences.begin(), sentences.end());
    return sentences.join(QLatin1Char(' '));
}
