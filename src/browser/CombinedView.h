#pragma once

#include "browser/MacroDifferences.h"
#include "browser/MacroFind.h"
#include "browser/ViewRows.h"

#include <QList>
#include <QString>

// What the two trees of the window show while find, the differences view or both pick their items: per
// side the rows, each item's verdict and counterpart, and the count line. Together, a tree shows the
// differing items that find shows (an item inside a submenu whose own text matches counts as found), and
// a submenu shown open for its differences is left out when none of them is found.
class CombinedView
{
public:
    // One side's items and the find made over them.
    struct Input {
        const MacroItemTree& items;
        const MacroFind& find;
    };
    struct Side {
        bool active = false;       // false when nothing is picked: the tree shows its file as it is
        QList<ViewRows::Row> rows; // the rows to show, in list order
        // Per node while the differences view is on, else empty.
        QList<MacroDifferences::Verdict> verdicts;
        QList<int> counterparts; // the other side's node, -1 for none
        QString count;           // "12 of 137 macros", "5 items differ"; empty when not active
    };

    // The views of left and right for the find text (empty for none) and the differences view (on or off).
    static CombinedView make(Input left, Input right, const QString& text, bool differences);

    const Side& left() const { return m_left; }
    const Side& right() const { return m_right; }

    // How a row of verdict is described to the user ("Only in this file", "Changed", "Holds
    // differences"); empty for the verdicts that do not differ.
    static QString kindText(MacroDifferences::Verdict verdict);
    // The count line of the differences view: "5 items differ", "1 item differs", "No items differ".
    static QString differingText(int differing);

private:
    static Side sideOf(Input input, const MacroDifferences::Side* differences, const QString& text);

    Side m_left;
    Side m_right;
};
