#pragma once

#include <QList>

#include <gtest/gtest.h>

class MacroTree;
class QMimeData;

// A fixture base for tests that pick rows of a tree and drop them on a tree, as a user would.
class TreeGestures : public ::testing::Test
{
public:
    // Selects exactly the given list rows of the tree (open submenus' rows counted).
    static void select(MacroTree* tree, const QList<int>& rows);
    // Drags the selected rows of from and drops them on to through its drop event, as Qt delivers it.
    static void dragAndDrop(MacroTree* from, MacroTree* to);
    // Enter, then drop: Qt hands a drop only to the widget that accepted the drag's entry.
    static void drop(MacroTree* to, const QMimeData* data);
};
