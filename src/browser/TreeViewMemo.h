#pragma once

#include "browser/RowIdentity.h"

#include <QList>

class MacroTree;

// Where the user is in a tree, by item identity: the open submenus, the selected rows, the current row
// and the row at the top of the view. Noted before a reload, it is put back after it on the rows still
// there, wherever their indices moved.
class TreeViewMemo
{
public:
    // Notes tree's view as it is now.
    static TreeViewMemo of(const MacroTree& tree);
    // Opens, selects, makes current and scrolls to the noted rows that tree still has; the scroll offset
    // stays as it was when the row at the top is gone.
    void restoreTo(MacroTree& tree) const;

    // Makes row the one selected and current row to put back, in place of those noted.
    void selectOnly(const RowIdentity& row)
    {
        m_selected = row.isNull() ? QList<RowIdentity>() : QList<RowIdentity>{row};
        m_current = row;
    }

    // The noted open submenus, in list order, and the selected rows.
    const QList<RowIdentity>& openFolders() const { return m_open; }
    const QList<RowIdentity>& selected() const { return m_selected; }

private:
    QList<RowIdentity> m_open, m_selected;
    RowIdentity m_current, m_top;
    int m_scrolled = 0;
};
