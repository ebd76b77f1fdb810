/*
 * Turns a find result and, when asked, a comparison of the two trees into what each side shows.
 * Without differences each side is simply its find result. With them, one
 * MacroDifferences::compare feeds both sides, and sideOf keeps only the difference rows that find
 * also reaches. A row counts as found when find shows it or when it lies below a submenu whose own
 * text matches. Open submenus left with nothing shown beneath them are then dropped.
 */
#include "browser/CombinedView.h"

CombinedView CombinedView::make(Input left, Input right, const QString& text, bool differences)
{
    CombinedView view;
    // Find alone: no comparison is run, so verdicts and counterparts stay empty.
    if (!differences) {
        view.m_left = sideOf(left, nullptr, text);
        view.m_right = sideOf(right, nullptr, text);
        return view;
    }
    const MacroDifferences found = MacroDifferences::compare(left.items, right.items);
    view.m_left = sideOf(left, &found.left(), text);
    view.m_right = sideOf(right, &found.right(), text);
    return view;
}

CombinedView::Side CombinedView::sideOf(Input input, const MacroDifferences::Side* differences,
                                        const QString& text)
{
    Side side;
    const MacroFind::Result find = input.find.apply(text);
    // The side is active only when find is; otherwise its rows and count stay empty.
    if (!differences) {
        side.active = find.active;
        if (find.active) {
            side.rows = find.rows;
            side.count = MacroFind::countText(find.macrosFound, find.macros);
        }
        return side;
    }
    // With differences the side is always active and carries a verdict for every node, even while
    // find picks nothing.
    side.active = true;
    side.verdicts = differences->verdicts;
    side.counterparts = differences->counterparts;
    if (!find.active) {
        side.rows = differences->rows;
        side.count = differingText(differences->differing);
        return side;
    }
    const MacroItemTree& tree = input.items;
    const int n = tree.size();
    QList<bool> inMatch(n, false); // inside a submenu whose own text matches
    QList<ViewRows::Show> show(n, ViewRows::Show::Hidden);
    for (int i = 0; i < n; ++i) {
        const int parent = tree.node(i).parent;
        // An item is in a match when its parent's own text matches or when its parent already was
        // in one; for example, a matching submenu Tables makes every item below it count as found,
        // however deep.
        inMatch[i] = parent >= 0 && (inMatch.at(parent) || input.find.matches(parent, text));
        if (find.show.at(i) == ViewRows::Show::Hidden && !inMatch.at(i))
            continue;
        // Kept rows take the differences view's show state, so find never reveals an item that the
        // differences view hides.
        show[i] = differences->show.at(i);
    }
    // Backwards, so that the rows below a submenu are settled before it.
    // Every item the differences view shows differs, also those inside a submenu shown closed.
    QList<bool> shownBelow(n, false);
    int differingFound = 0;
    for (int i = n - 1; i >= 0; --i) {
        // An open submenu with no surviving row beneath it is hidden, and it then does not mark
        // its own parent, which can be hidden in turn.
        if (show.at(i) == ViewRows::Show::Open && !shownBelow.at(i))
            show[i] = ViewRows::Show::Hidden;
        if (show.at(i) == ViewRows::Show::Hidden)
            continue;
        ++differingFound;
        if (tree.node(i).parent >= 0)
            shownBelow[tree.node(i).parent] = true;
    }
    side.rows = ViewRows::rows(tree, show);
    // For example, "3 of 12 differing items" when three shown rows remain out of twelve that
    // differ.
    side.count = QStringLiteral("%1 of %2 differing items").arg(differingFound).arg(differences->differing);
    return side;
}

QString CombinedView::kindText(MacroDifferences::Verdict verdict)
{
    switch (verdict) {
    case MacroDifferences::Verdict::OnlyHere:
        return QStringLiteral("Only in this file");
    case MacroDifferences::Verdict::Changed:
        return QStringLiteral("Changed");
    case MacroDifferences::Verdict::HoldsDifferences:
        return QStringLiteral("Holds differences");
    default:
        return QString();
    }
}

QString CombinedView::differingText(int differing)
{
    if (differing == 0)
        return QStringLiteral("No items differ");
    return differing == 1 ? QStringLiteral("1 item differs")
                          : QStringLiteral("%1 items differ").arg(differing);
}
