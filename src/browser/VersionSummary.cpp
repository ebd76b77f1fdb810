/*
 * Summarises one version's bytes: it parses them into a macro item tree, counts its non-separator
 * items and, when the version before parses too, compares the two trees. Additions are items only
 * on this version's side of the comparison, removals items only on the earlier side; changeText
 * turns the counts into a short label.
 */
#include "browser/VersionSummary.h"

#include "browser/MacroDifferences.h"
#include "browser/MacroItemTree.h"
#include "model/MacroDocument.h"

#include <QStringList>

namespace
{

// The items of side with verdict.
int countOf(const MacroDifferences::Side& side, MacroDifferences::Verdict verdict)
{
    return int(side.verdicts.count(verdict));
}

int itemsOf(const MacroItemTree& tree)
{
    int items = 0;
    for (int i = 0; i < tree.size(); ++i) {
        if (!tree.node(i).item.isSeparator())
            ++items;
    }
    return items;
}

} // namespace

std::optional<VersionSummary> VersionSummary::of(const std::string& version, const std::string* before,
                                                 QString* error)
{
    MacroDocument document;
    // Only this version's own parse failure gives no summary; an unreadable earlier version still
    // yields the item count, with comparedWithBefore left false.
    if (!document.loadCheckedBytes(version, error))
        return std::nullopt;
    const MacroItemTree tree = MacroItemTree::read(document.rootNode());
    VersionSummary summary;
    summary.items = itemsOf(tree);
    MacroDocument earlierDocument;
    if (!before || !earlierDocument.loadCheckedBytes(*before))
        return summary;
    const MacroItemTree earlier = MacroItemTree::read(earlierDocument.rootNode());
    const MacroDifferences differences = MacroDifferences::compare(tree, earlier);
    summary.comparedWithBefore = true;
    summary.added = countOf(differences.left(), MacroDifferences::Verdict::OnlyHere);
    summary.removed = countOf(differences.right(), MacroDifferences::Verdict::OnlyHere);
    // Changes are counted on the left side only, so a changed pair adds one.
    summary.changed = countOf(differences.left(), MacroDifferences::Verdict::Changed);
    return summary;
}

QString VersionSummary::changeText() const
{
    if (!comparedWithBefore)
        return {};
    QStringList counts;
    if (added > 0)
        counts << QStringLiteral("+%1").arg(added);
    if (removed > 0)
        counts << QStringLiteral("\u2212%1").arg(removed);
    QStringList parts;
    if (!counts.isEmpty())
        parts << counts.join(QLatin1Char(' '));
    if (changed > 0)
        parts << QStringLiteral("%1 changed").arg(changed);
    // For added 3, removed 0 and changed 2 the result is "+3, 2 changed"; with all three at zero
    // the no-change text is returned.
    return parts.isEmpty() ? QStringLiteral("no change to items") : parts.join(QStringLiteral(", "));
}
