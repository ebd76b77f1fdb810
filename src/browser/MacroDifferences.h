#pragma once

#include "browser/MacroItemTree.h"
#include "browser/ViewRows.h"

#include <QList>

// What differs between two macro files, each side judged from its own items. Two items correspond when
// they are of one kind (macro or submenu) and have the same name under submenus of the same names up to
// the top; several such items of one side pair up with the other side's in file order. Separators take no
// part.
class MacroDifferences
{
public:
    enum class Verdict : quint8 {
        Same,     // a counterpart with the same content and shortcut, or a submenu holding no difference
        OnlyHere, // no counterpart on the other side
        Changed,  // a macro whose content or shortcut differs from its counterpart's
        HoldsDifferences, // a submenu with a counterpart that holds an item of this side that differs
        NotCompared,      // a separator
    };

    // One side's findings, one entry per node of its tree.
    struct Side {
        QList<Verdict> verdicts;
        QList<int> counterparts; // the other side's node, -1 when none
        QList<ViewRows::Show> show;
        // With the differences view on: differing items in file order; a submenu holding differences open
        // with only its differing items; a submenu only on this side closed.
        QList<ViewRows::Row> rows;
        int differing = 0; // items whose verdict is OnlyHere, Changed or HoldsDifferences
    };

    // Each side's counterpart of every node of the other, -1 for none (a separator never has one).
    struct Pairs {
        QList<int> left;  // by node of left: its node in right
        QList<int> right; // by node of right: its node in left
    };

    // Matches the items of left and right, which must be read from the two documents compared.
    static MacroDifferences compare(const MacroItemTree& left, const MacroItemTree& right);
    // Only the pairing compare() judges by: which item of one tree corresponds to which of the other.
    static Pairs pair(const MacroItemTree& left, const MacroItemTree& right);

    const Side& left() const { return m_left; }
    const Side& right() const { return m_right; }

    // True for the verdicts that show in the differences view.
    static bool differs(Verdict verdict);

private:
    static Side judge(const MacroItemTree& tree, const MacroItemTree& other, QList<int> counterparts);

    Side m_left;
    Side m_right;
};
