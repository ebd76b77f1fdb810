/*
 * Adds Duplicate, Move Up, Move Down and Rename to the Edit menu. It routes Cut, Copy, Paste,
 * Delete and Select All to the side whose tree the user last worked in. That side starts as the
 * left one and changes when focus enters a tree or a tree's context menu opens. updateEnabled sets
 * each command from enabledFor whenever the selection, a load, the clipboard or the menu bar's own
 * update changes things. Each handler recomputes the state before acting, so a command never runs
 * on a stale state. While MenuBar says the Edit commands act on text, the standard ones are left
 * to the text field.
 */
#include "ui/TreeActions.h"

#include "browser/DragMimeData.h"
#include "browser/MacroTree.h"
#include "browser/PastedMacros.h"
#include "browser/SiblingMove.h"
#include "browser/TreeReload.h"
#include "model/MacroWriter.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "ui/CommandKeys.h"
#include "ui/CreateItemDialog.h"
#include "ui/MainWindow.h"
#include "ui/MenuBar.h"
#include "ui/PaneChanges.h"
#include "ui/SidePane.h"
#include "ui/TreeContextMenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace
{

// Inserting before a null action appends at the end of the menu. The action is owned by the menu.
QAction* treeCommand(QMenu* menu, QAction* before, const char* name, const QString& caption,
                     const QList<QKeySequence>& keys)
{
    auto* action = new QAction(caption, menu);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    menu->insertAction(before, action);
    return action;
}

} // namespace

TreeActions::TreeActions(MainWindow& window)
    : QObject(&window), m_window(window), m_menus(*window.menus()), m_target(&window.leftPane())
{
    setObjectName(QStringLiteral("treeActions"));
    QMenu* edit = m_menus.EditMenu;
    // The tree commands follow Delete, before Select All.
    const QList<QAction*> items = edit->actions();
    // value() yields null past the last action, so when Delete is the final item the commands go
    // at the menu's end.
    QAction* before = items.value(items.indexOf(m_menus.EditClear) + 1);
    using Command = CommandKeys::Command;
    const CommandKeys& keys = window.keys();
    m_duplicate =
        treeCommand(edit, before, "EditDuplicate", QStringLiteral("D&uplicate"), keys.of(Command::Duplicate));
    m_moveUp = treeCommand(edit, before, "EditMoveUp", QStringLiteral("Move Up"), keys.of(Command::MoveUp));
    m_moveDown =
        treeCommand(edit, before, "EditMoveDown", QStringLiteral("Move Down"), keys.of(Command::MoveDown));
    // As in the Finder the menu item shows no key: Return renames on a list only (in a field it saves, in a
    // dialog it answers), which a key of the Mac's menu bar would not keep to.
    m_rename = treeCommand(edit, before, "EditRename", QStringLiteral("Rename\u2026"), {});
    // This is a second action with the same caption, attached to each tree with WidgetShortcut
    // scope. The Rename key fires it only while a tree itself has focus, and Return stays with
    // fields and dialogs.
    m_renameKey = new QAction(m_rename->text(), this);
    m_renameKey->setObjectName(QStringLiteral("treeRenameKey"));
    m_renameKey->setShortcuts(keys.of(Command::Rename));
    m_renameKey->setShortcutContext(Qt::WidgetShortcut);

    connect(m_duplicate, &QAction::triggered, this, [this] { target().changes().duplicateSelected(); });
    connect(m_moveUp, &QAction::triggered, this, [this] { target().changes().moveSelected(false); });
    connect(m_moveDown, &QAction::triggered, this, [this] { target().changes().moveSelected(true); });
    for (QAction* action : {m_rename, m_renameKey}) {
        connect(action, &QAction::triggered, this, [this] {
            // Recomputed first so that a key press on a stale enabled state cannot rename.
            updateEnabled();
            if (m_rename->isEnabled())
                rename(target());
        });
    }
    // These run beside whatever the menu bar itself connects; perform returns at once while the
    // commands act on text.
    for (QAction* action :
         {m_menus.EditCut, m_menus.EditCopy, m_menus.EditPaste, m_menus.EditClear, m_menus.EditSelectAll})
        connect(action, &QAction::triggered, this, [this, action] { perform(action); });
    connect(&m_menus, &MenuBar::editActionsUpdated, this, &TreeActions::updateEnabled);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { trackFocus(now); });
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TreeActions::updateEnabled);
    for (SidePane* pane : {&window.leftPane(), &window.rightPane()}) {
        MacroTree* tree = pane->tree();
        tree->addAction(m_renameKey);
        connect(tree, &QWidget::customContextMenuRequested, this, [this, pane](const QPoint& pos) {
            QMenu* menu = contextMenuAt(*pane, pos);
            // A fresh menu is built for every request, and this frees it once it closes.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(pane->tree()->viewport()->mapToGlobal(pos));
        });
        connect(tree, &MacroTree::selectionChanged, this, &TreeActions::updateEnabled);
        connect(tree, &MacroTree::loaded, this, &TreeActions::updateEnabled);
    }
    updateEnabled();
}

SidePane& TreeActions::target() const
{
    return *m_target;
}

void TreeActions::trackFocus(QWidget* now)
{
    for (SidePane* pane : {&m_window.leftPane(), &m_window.rightPane()}) {
        // Focus moving to anything but a tree leaves the target as it was.
        if (now == pane->tree())
            m_target = pane;
    }
    updateEnabled();
}

TreeActions::Enabled TreeActions::enabledFor(const SidePane& pane) const
{
    const MacroTree* tree = pane.tree();
    const bool selection = tree->selectionIndex() >= 0;
    const bool changeable = pane.canChangeFile();
    Enabled can;
    can.copy = selection;
    can.cut = can.remove = can.duplicate = selection && changeable;
    // From the formats alone: reading a large clipboard at every change would stall the window.
    can.paste = PastedMacros::offered(QApplication::clipboard()->mimeData());
    // A side takes pasted items where it takes dropped ones: into a file it may change, or into a new file
    // while it shows none.
    if (!changeable && !(pane.asksForNewFile() && tree->file().isNull()))
        can.paste = false;
    if (selection && changeable) {
        const QList<RearrangePlan::Row> rows = tree->planRows();
        // The moves are only planned on the current rows, never made; each is offered when its
        // plan is not refused.
        can.moveUp = !SiblingMove::plan(rows, QString(), false).isRefused();
        can.moveDown = !SiblingMove::plan(rows, QString(), true).isRefused();
    }
    // Renaming works through the name field, so it needs exactly one selected row and a field that
    // is not read-only.
    can.rename = tree->rows().selectedRows().size() == 1 && !pane.nameField()->isReadOnly();
    can.selectAll = tree->rowCount() > 0;
    return can;
}

void TreeActions::updateEnabled()
{
    const Enabled can = enabledFor(target());
    m_duplicate->setEnabled(can.duplicate);
    m_moveUp->setEnabled(can.moveUp);
    m_moveDown->setEnabled(can.moveDown);
    m_rename->setEnabled(can.rename);
    m_renameKey->setEnabled(can.rename);
    // While the Edit commands act on text, their enabled state is the text field's, so only the
    // tree's own commands are set.
    if (m_menus.actsOnText())
        return;
    m_menus.EditCut->setEnabled(can.cut);
    m_menus.EditCopy->setEnabled(can.copy);
    m_menus.EditPaste->setEnabled(can.paste);
    m_menus.EditClear->setEnabled(can.remove);
    m_menus.EditSelectAll->setEnabled(can.selectAll);
}

void TreeActions::perform(QAction* action)
{
    if (m_menus.actsOnText())
        return;
    updateEnabled();
    if (!action->isEnabled())
        return;
    SidePane& pane = target();
    if (action == m_menus.EditCut)
        cut(pane);
    else if (action == m_menus.EditCopy)
        copy(pane);
    else if (action == m_menus.EditPaste)
        paste(pane);
    else if (action == m_menus.EditClear)
        pane.changes().deleteSelected();
    else if (action == m_menus.EditSelectAll)
        pane.tree()->selectAll();
}

void TreeActions::copy(SidePane& pane)
{
    const MacroTree* tree = pane.tree();
    QStringList payloads, fragments;
    // Each selected item goes onto the clipboard twice in one mime data: as its payload and as its
    // XML fragment, in selection order.
    for (const QString& path : TreeReload::selectedItems(*tree)) {
        const MacroItem& item = tree->rows().itemAt(tree->rows().indexOfPath(path));
        payloads << MacroWriter::payloadOf(item);
        fragments << MacroWriter::fragment(item);
    }
    // With nothing selected the clipboard keeps what it held.
    if (!payloads.isEmpty())
        QApplication::clipboard()->setMimeData(DragMimeData::forClipboard(payloads, fragments));
}

void TreeActions::cut(SidePane& pane)
{
    // Asked before the copy, so that Cancel leaves the clipboard as it was too.
    if (!enabledFor(pane).cut || !pane.mayLeaveShownItem())
        return;
    copy(pane);
    // The removal goes through PaneChanges like Delete, labelled "Cut".
    pane.changes().deleteSelected(QStringLiteral("Cut"));
}

void TreeActions::paste(SidePane& pane)
{
    if (!enabledFor(pane).paste)
        return;
    const PastedMacros::Read read = PastedMacros::read(QApplication::clipboard()->mimeData());
    // A refusal from reading the clipboard is shown. A read with no fragments only beeps.
    // Otherwise the fragments are appended in order as one step.
    if (!read.refusal.isEmpty())
        Platform::dialogs().message(read.refusal);
    else if (read.fragments.isEmpty())
        QApplication::beep();
    else
        pane.appendFragments(read.fragments);
}

void TreeActions::rename(SidePane& pane)
{
    MacroTree* tree = pane.tree();
    const QList<int> selected = tree->rows().selectedRows();
    if (selected.size() != 1)
        return;
    // The name typed belongs to the row picked: the fields show it first. Typing for another row is asked
    // about then, and renaming waits for the answer's outcome.
    const QString picked = tree->treeRow(selected.first()).path;
    // showDetails may ask about unsaved typing for the shown row. If the answer keeps the old row
    // shown, the second check stops the rename.
    if (pane.shownItem().path != picked) {
        tree->showDetails(selected.first());
        if (pane.shownItem().path != picked)
            return;
    }
    // Selecting the whole name makes the first keystroke replace it.
    pane.nameField()->setFocus(Qt::ShortcutFocusReason);
    pane.nameField()->selectAll();
}

void TreeActions::create(SidePane& pane, EditOperations::NewKind kind)
{
    // The dialog is opened for this side, with a callback that presets the kind of item to create.
    m_window.showCreateDialog(pane, [kind](CreateItemDialog& dialog) { dialog.preset(kind); });
}

bool TreeActions::offersCompare() const
{
    // Compare is offered while the window's Compare button is visible, and canCompare also needs
    // the button enabled.
    return !m_window.compareButton()->isHidden();
}

bool TreeActions::canCompare() const
{
    return offersCompare() && m_window.compareButton()->isEnabled();
}

void TreeActions::compare()
{
    m_window.onCompareClicked();
}

QMenu* TreeActions::contextMenuAt(SidePane& pane, const QPoint& pos)
{
    MacroTree* tree = pane.tree();
    m_target = &pane;
    // A right click on empty space clears the selection, and one on an unselected row selects that
    // row alone. A click on a selected row keeps the whole selection, so the menu acts on all of
    // it.
    const int row = tree->rowOf(tree->itemAt(pos));
    if (row < 0)
        tree->clearSelection();
    else if (!tree->isRowSelected(row))
        tree->setSelectionIndex(row);
    return TreeContextMenu::build(*this, pane, row >= 0, tree);
}
