#pragma once

#include "browser/MacroItemTree.h"

#include <QList>
#include <QString>
#include <QStringList>

// Where copies land in a macro file, and the one plister batch that puts them there, worked out from the
// trees in memory alone.
//
// Copy to Other Side puts each picked item at the place in the other file that corresponds to its place in
// its own: under the submenu of the same names up to the top (made where missing, with the same names, at
// their corresponding places), right after the counterpart of its nearest preceding sibling that has one,
// or first in its submenu when none has. An item with a counterpart (MacroDifferences' pairing) stays where
// it is: a macro takes the content and shortcut of the picked one, a submenu is merged item by item.
// Separators have no counterparts; one is placed only where its place does not hold a separator already.
// A drop or paste puts items at one spot given as a submenu and a position in it.
class PlacementPlan
{
public:
    // Copy to Other Side of the nodes selected of from (any order; nodes below a selected submenu go with
    // it) into to, the tree of the file at toFile.
    static PlacementPlan copyAcross(const MacroItemTree& from, const QList<int>& selected,
                                    const MacroItemTree& to, const QString& toFile);
    // The top-level items of items, in order, put at position of the array of the submenu at row path
    // folder ("" for the top level) of the file at toFile, which holds size items there.
    static PlacementPlan insertAt(const MacroItemTree& items, const QString& folder, int position, int size,
                                  const QString& toFile);

    // The plister argument lists of the batch, in order; none when the file already holds everything.
    const QList<QStringList>& commands() const { return m_commands; }
    // Macros whose counterpart had another content or shortcut, which the batch replaces.
    int replaced() const { return m_replaced; }
    // Items the batch adds where there was none (a copied submenu counts once, with what it holds), the
    // submenus made to hold them included.
    int added() const { return m_added; }
    // Where each picked item's counterpart stands once the batch ran (row paths, in the order picked).
    const QStringList& placedPaths() const { return m_placedPaths; }

private:
    class Composer;

    QList<QStringList> m_commands;
    int m_replaced = 0;
    int m_added = 0;
    QStringList m_placedPaths;
};
