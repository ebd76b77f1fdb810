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
    // False when no two items below array (a file's top level) have the same non-blank "key" text, read
    // as a shortcut where understood: then find finds nothing. Reads only those texts, so that a long file
    // without clashes is quick to judge.
    static bool mayHaveClashes(pugi::xml_node array);
    // The macros of tree whose shortcut is stored's, in file order, but the one at row path exceptPath;
    // none for a blank stored.
    static QList<int> usersOf(const MacroItemTree& tree, const QString& stored, const QString& exceptPath);
    // The note a clashing row shows, naming the others by their menu paths:
    // "Same shortcut as “Tables › New tabular” and “New array”".
    static QString note(const MacroItemTree& tree, const QList<int>& others);
};
