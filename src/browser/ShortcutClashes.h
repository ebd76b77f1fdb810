#pragma once

#include "browser/MacroItemTree.h"

#include <QHash>
#include <QList>
#include <QString>

// The macros of one file that share a shortcut: TeXShop's menu can run only one of them by it.
class ShortcutClashes
{
public:
    // For each macro of tree whose shortcut another macro of tree has too, those others in file order.
    // Shortcuts compare by meaning ("e+ShiftKey" is "E+ShiftKey"); blank ones never clash; a text TeXShop
    // would not understand clashes only with the same text.
    static QHash<int, QList<int>> find(const MacroItemTree& tree);
    // The note a clashing row shows, naming the others by their menu paths:
    // "Same shortcut as “Tables › New tabular” and “New array”".
    static QString note(const MacroItemTree& tree, const QList<int>& others);
};
