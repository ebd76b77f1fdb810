#include "browser/ClashPairs.h"

#include "browser/MacroItemTree.h"
#include "browser/ShortcutClashes.h"
#include "model/MacroShortcut.h"

#include <QStringList>

#include <algorithm>

namespace
{

// Where node i stands: "top level", or "in" and the menu path of its submenu.
QString placeOf(const MacroItemTree& tree, int i)
{
    const int parent = tree.node(i).parent;
    return parent < 0 ? QStringLiteral("top level")
                      : QStringLiteral("in ") + tree.namePath(parent).join(QStringLiteral(" \u203A "));
}

// The two macros a and b of a pair, named so that they read as two: by their menu paths, or when they have
// one name, each by its place ("Footnote (top level) and Footnote (in Tables)").
QString pairNames(const MacroItemTree& tree, int a, int b)
{
    const QString& name = tree.node(a).item.name;
    if (name != tree.node(b).item.name) {
        const auto quoted = [&tree](int i) {
            return QStringLiteral("\u201C") + tree.namePath(i).join(QStringLiteral(" \u203A ")) +
                   QStringLiteral("\u201D");
        };
        return quoted(a) + QStringLiteral(" and ") + quoted(b);
    }
    const QString placeA = placeOf(tree, a), placeB = placeOf(tree, b);
    return name + QStringLiteral(" (") + placeA + QStringLiteral(") and ") +
           (placeA == placeB ? QStringLiteral("another ") : QString()) + name + QStringLiteral(" (") +
           placeB + QLatin1Char(')');
}

} // namespace

ClashPairs ClashPairs::of(pugi::xml_node array)
{
    ClashPairs pairs;
    if (!array || !ShortcutClashes::mayHaveClashes(array))
        return pairs;
    const MacroItemTree tree = MacroItemTree::read(array);
    const QHash<int, QList<int>> clashes = ShortcutClashes::find(tree);
    for (auto it = clashes.cbegin(); it != clashes.cend(); ++it) {
        for (int other : it.value()) {
            // Each pair once, the one earlier in the file named first.
            if (other < it.key())
                continue;
            const QString shortcut =
                MacroShortcut::display(tree.node(other).item.shortcut, MacroShortcut::nativeNotation());
            ++pairs.m_pairs[pairNames(tree, it.key(), other) +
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
