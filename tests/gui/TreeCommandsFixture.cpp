/*
 * Builds the TreeCommands helpers on the UndoRedo fixture, where side 1 means the left pane and
 * any other side the right one. pane, tree and actions all go through that mapping. pick and press
 * drive a tree the way a user would. rowTexts, selectedTexts and captions read the result back as
 * plain string lists, and plisterRuns counts the recorded plister calls, leaving out version
 * probes.
 */
#include "TreeCommandsFixture.h"

#include "browser/MacroTree.h"
#include "ui/MainWindow.h"
#include "ui/SidePane.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>

void TreeCommands::SetUp()
{
    // The base set-up runs first, and then the clipboard is emptied, so a copy from an earlier
    // test cannot enable Paste or feed it old rows.
    UndoRedo::SetUp();
    QApplication::clipboard()->clear();
}

SidePane& TreeCommands::pane(int side) const
{
    // Any value other than 1 picks the right pane, so 2, 0 and 3 all mean right.
    return side == 1 ? w->leftPane() : w->rightPane();
}

MacroTree* TreeCommands::tree(int side) const
{
    return pane(side).tree();
}

TreeActions& TreeCommands::actions() const
{
    return w->treeActions();
}

void TreeCommands::pick(int side, const QList<int>& open, const QList<int>& rows)
{
    // Rows open in the order given, before anything is selected. Opening row 2 (Menu) makes x row
    // 3, y row 4 and C row 5, and the rows passed to select count those children.
    for (int r : open)
        tree(side)->setRowExpanded(r, true);
    select(tree(side), rows);
}

void TreeCommands::press(int side, const QKeySequence& keys)
{
    focus(tree(side));
    // Each chord of the sequence is clicked in turn with its own modifiers; Ctrl+Alt+Up arrives as
    // Key_Up with Control and Alt held.
    for (int i = 0; i < keys.count(); ++i)
        QTest::keyClick(tree(side), keys[i].key(), keys[i].keyboardModifiers());
    // Lets the work the keys queued finish before the test reads the file or the selection.
    QApplication::processEvents();
}

QStringList TreeCommands::rowTexts(const MacroTree* tree)
{
    QStringList texts;
    for (int i = 0; i < tree->rowCount(); ++i)
        texts << tree->rowText(i);
    return texts;
}

QStringList TreeCommands::selectedTexts(const MacroTree* tree)
{
    QStringList texts;
    for (int i = 0; i < tree->rowCount(); ++i) {
        if (tree->isRowSelected(i))
            texts << tree->rowText(i);
    }
    return texts;
}

QStringList TreeCommands::captions(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

int TreeCommands::plisterRuns() const
{
    int runs = 0;
    for (const auto& call : h->sandbox.runner.calls) {
        // Only calls whose argument list is exactly --version are left out; any other call to the
        // plister path counts once.
        if (call.program == h->plisterPath() && call.args != QStringList{QStringLiteral("--version")})
            ++runs;
    }
    return runs;
}
