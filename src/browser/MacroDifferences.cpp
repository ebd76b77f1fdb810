/*
 * Pairs the items of two macro trees and judges each side against the other. pair() gives every
 * non-separator node a key built from its kinds and names up to the top level, and matches equal
 * keys across the trees in both directions. compare() then runs judge() once per side with that
 * side's counterparts; judge sets verdicts from the leaves upward, counts the differing items and
 * derives from them the show states and rows of the differences view.
 */
#include "browser/MacroDifferences.h"

#include "model/MacroShortcut.h"

#include <QHash>

namespace
{

// Per node, the key that names where it stands: its kind and name under the keys of its submenus, then
// its place among the items of the same key. Names hold no NUL (XML cannot), so a NUL parts them.
QList<QString> pairKeys(const MacroItemTree& tree)
{
    QList<QString> pathKeys(tree.size());
    QList<QString> keys(tree.size());
    QHash<QString, int> seen;
    seen.reserve(tree.size());
    for (int i = 0; i < tree.size(); ++i) {
        const MacroItemTree::Node& node = tree.node(i);
        // A separator keeps an empty key, which pair() skips, so it never gets a counterpart.
        if (node.item.isSeparator())
            continue;
        // The parent's index is lower than i (depth first order), so its path key is already
        // built.
        const QString& parentKey = node.parent >= 0 ? pathKeys.at(node.parent) : QString();
        pathKeys[i] = parentKey + QChar(0) + (node.item.isFolder ? QLatin1Char('S') : QLatin1Char('M')) +
                      node.item.name;
        // The counter tells apart items with the same path key: two top-level macros named "A" get
        // that key followed by 0 and by 1. The first of them then pairs with the other side's
        // first "A", the second with its second.
        keys[i] = pathKeys.at(i) + QChar(0) + QString::number(seen[pathKeys.at(i)]++);
    }
    return keys;
}

} // namespace

MacroDifferences::Pairs MacroDifferences::pair(const MacroItemTree& left, const MacroItemTree& right)
{
    const QList<QString> leftKeys = pairKeys(left);
    const QList<QString> rightKeys = pairKeys(right);
    QHash<QString, int> rightAt;
    rightAt.reserve(right.size());
    for (int i = 0; i < right.size(); ++i) {
        // The counter makes every key unique within a tree, so no insert overwrites another node.
        if (!rightKeys.at(i).isEmpty())
            rightAt.insert(rightKeys.at(i), i);
    }
    QList<int> leftCounterparts(left.size(), -1);
    QList<int> rightCounterparts(right.size(), -1);
    for (int i = 0; i < left.size(); ++i) {
        if (leftKeys.at(i).isEmpty())
            continue;
        const int j = rightAt.value(leftKeys.at(i), -1);
        leftCounterparts[i] = j;
        // Keys are unique on both sides, so each right node is reached by at most one left node
        // and the pairing is one to one.
        if (j >= 0)
            rightCounterparts[j] = i;
    }
    return {std::move(leftCounterparts), std::move(rightCounterparts)};
}

MacroDifferences MacroDifferences::compare(const MacroItemTree& left, const MacroItemTree& right)
{
    Pairs pairs = pair(left, right);
    MacroDifferences found;
    found.m_left = judge(left, right, std::move(pairs.left));
    found.m_right = judge(right, left, std::move(pairs.right));
    return found;
}

bool MacroDifferences::differs(Verdict verdict)
{
    // Same and NotCompared are left out, so neither counts toward differing nor marks a parent.
    return verdict == Verdict::OnlyHere || verdict == Verdict::Changed ||
           verdict == Verdict::HoldsDifferences;
}

MacroDifferences::Side MacroDifferences::judge(const MacroItemTree& tree, const MacroItemTree& other,
                                               QList<int> counterparts)
{
    const int n = tree.size();
    Side side;
    side.counterparts = std::move(counterparts);
    side.verdicts = QList<Verdict>(n, Verdict::Same);
    QList<bool> holds(n, false);
    // Backwards, so that a submenu is judged after everything below it.
    for (int i = n - 1; i >= 0; --i) {
        const MacroItem& item = tree.node(i).item;
        const int j = side.counterparts.at(i);
        Verdict& verdict = side.verdicts[i];
        if (item.isSeparator())
            verdict = Verdict::NotCompared;
        else if (j < 0)
            verdict = Verdict::OnlyHere;
        else if (item.isFolder)
            verdict = holds.at(i) ? Verdict::HoldsDifferences : Verdict::Same;
        else if (item.content != other.node(j).item.content ||
                 !MacroShortcut::sameStored(item.shortcut, other.node(j).item.shortcut))
            verdict = Verdict::Changed;
        const int parent = tree.node(i).parent;
        if (differs(verdict)) {
            ++side.differing;
            // Marking the parent makes it HoldsDifferences when its own turn comes, if it has a
            // counterpart; the mark then climbs one level per submenu.
            if (parent >= 0)
                holds[parent] = true;
        }
    }
    // Rows that do not differ stay Hidden; a HoldsDifferences submenu opens, while OnlyHere and
    // Changed items show closed.
    side.show = QList<ViewRows::Show>(n, ViewRows::Show::Hidden);
    for (int i = 0; i < n; ++i) {
        if (side.verdicts.at(i) == Verdict::HoldsDifferences)
            side.show[i] = ViewRows::Show::Open;
        else if (differs(side.verdicts.at(i)))
            side.show[i] = ViewRows::Show::Shown;
    }
    side.rows = ViewRows::rows(tree, side.show);
    return side;
}
