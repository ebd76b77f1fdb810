#pragma once

#include "UndoRedoFixture.h"

#include <QByteArray>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

class MacroTree;
class QMenu;
class SidePane;
class TreeActions;

// The UndoRedo files (A, B, the submenu Menu (x, y) at row 2, C, D on each side, this build's plister),
// with the keys, the clipboard and the context menus of the trees at hand.
class TreeCommands : public UndoRedo
{
public:
    void SetUp() override;

    SidePane& pane(int side) const;
    MacroTree* tree(int side) const;
    QString pathOf(int side) const { return side == 1 ? leftPath : rightPath; }
    TreeActions& actions() const;

    // Opens the folder rows (top down) and selects the rows of side's tree.
    void pick(int side, const QList<int>& open, const QList<int>& rows);
    // Gives side's tree the focus in the active window and presses keys there, as the user would.
    void press(int side, const QKeySequence& keys);
    // The texts of the tree's rows, all of them or the selected ones.
    static QStringList rowTexts(const MacroTree* tree);
    static QStringList selectedTexts(const MacroTree* tree);
    // The captions of the menu's commands, separators left out.
    static QStringList captions(const QMenu* menu);

    // Every command sent to plister so far, alone or in a batch, as the number of runs.
    int plisterRuns() const;
};
