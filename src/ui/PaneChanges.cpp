#include "ui/PaneChanges.h"

#include "browser/ClashPairs.h"
#include "browser/MacroItemTree.h"
#include "browser/MacroTree.h"
#include "browser/PastedMacros.h"
#include "browser/RearrangePlan.h"
#include "browser/ShortcutClashes.h"
#include "browser/SiblingMove.h"
#include "browser/TreeReload.h"
#include "browser/TreeRows.h"
#include "browser/TreeViewMemo.h"
#include "browser/TypedItem.h"
#include "editing/EditOperations.h"
#include "model/MacroFileState.h"
#include "model/MacroShortcut.h"
#include "model/PlistSaver.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/SpecialFolders.h"
#include "ui/ShortcutField.h"
#include "ui/SidePane.h"
#include "ui/UndoStep.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace
{

void showErrors(const EditResult& result)
{
    for (const QString& error : result.errors)
        Platform::dialogs().message(error);
}

QString quoted(const QString& text)
{
    return QStringLiteral("\u201C") + text + QStringLiteral("\u201D");
}

} // namespace

PaneChanges::PaneChanges(SidePane& pane) : m_pane(pane), m_edits(pane.plister(), pane.folders().temporary())
{
}

void PaneChanges::appendFragments(const QStringList& fragments)
{
    if (fragments.isEmpty())
        return;
    if (const QString refusal = PastedMacros::refusalOf(fragments); !refusal.isEmpty()) {
        Platform::dialogs().message(refusal);
        return;
    }
    bool create = m_pane.asksForNewFile() && m_pane.tree()->file().isNull();
    if (create && !m_pane.chooseNewFile())
        return;
    if (SidePane::refusesApplicationFile(m_pane.tree()->file()))
        return;
    const ClashPairs before = ClashPairs::of(m_pane.tree()->rootNode());
    // The side shows a file it was just given, whatever becomes of the items.
    bool reload = create;
    bool changedSince = false;
    // The new items follow the top level the tree shows; in a file made for them they are all there is.
    const int first = create ? 0 : m_pane.tree()->rows().topLevelCount();
    const TreeViewMemo view = TreeViewMemo::of(*m_pane.tree());
    int written = 0;
    const QString path = m_pane.tree()->file().path();
    // The file as the tree showed it, and as the last item written left it.
    MacroFileState shownBefore, writtenLast;
    // The file is read after the save dialog: a chosen file that exists loses its content, and an undo
    // gives it back.
    UndoStep::record(m_pane.history(), path, UndoStep::copyLabel(int(fragments.size()), path), [&] {
        // Each item goes to the end of the file as the tree shows it, then as the previous one left it.
        MacroFileState shown = m_pane.tree()->fileState();
        shownBefore = shown;
        for (const QString& fragment : fragments) {
            const PlistSaver::Result result = create ? PlistSaver::createFile(path, fragment)
                                                     : PlistSaver::appendToFile(path, fragment, shown);
            if (result) {
                create = false;
                reload = true;
                ++written;
                shown = result.written;
                writtenLast = shown;
                continue;
            }
            if (result.status == PlistSaver::Status::ChangedSince) {
                changedSince = true;
                return;
            }
            Platform::dialogs().message(result.message);
            // A write refused, before it or by the system, shows the file as it is now; every other
            // failure leaves the tree as it is.
            if (result.status == PlistSaver::Status::NotWriteable ||
                result.status == PlistSaver::Status::WriteFailed)
                reload = true;
        }
    });
    QStringList added;
    for (int i = 0; i < written; ++i)
        added << QString::number(first + i);
    if (changedSince) {
        m_pane.showChangedSince();
        return;
    }
    if (!reload)
        return;
    if (written > 0) {
        // Typing in the fields stays with its row until the user moves on.
        TreeReload::showRows(*m_pane.tree(), view, added, !m_pane.hasUnsavedTyping());
        m_pane.followOwnAppend(shownBefore, writtenLast);
    } else {
        m_pane.tree()->load();
    }
    tellNewClashes(before);
}

void PaneChanges::tellNewClashes(const ClashPairs& before)
{
    const QString notice = ClashPairs::of(m_pane.tree()->rootNode()).noticeOfNew(before);
    if (!notice.isEmpty())
        m_pane.showNotice(notice);
}

bool PaneChanges::mayShareShortcut(const SidePane::ShownItem& shown, const QString& name,
                                   const QString& shortcut)
{
    const MacroItemTree tree = MacroItemTree::read(m_pane.tree()->rootNode());
    const QList<int> users = ShortcutClashes::usersOf(tree, shortcut, shown.path);
    if (users.isEmpty())
        return true;
    QStringList names;
    for (int i : users)
        names << quoted(tree.namePath(i).join(QStringLiteral(" \u203A ")));
    const QString last = names.takeLast();
    const QString others =
        names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    return Platform::dialogs().confirm(
        others +
            (users.size() == 1 ? QStringLiteral(" already has the shortcut ")
                               : QStringLiteral(" already have the shortcut ")) +
            MacroShortcut::display(shortcut, MacroShortcut::nativeNotation()) + QStringLiteral(". Give ") +
            quoted(name) + QStringLiteral(" the same shortcut?"),
        QStringLiteral("Use Anyway"));
}

bool PaneChanges::mayWrite(const FileRef& file) const
{
    if (SidePane::refusesApplicationFile(file))
        return false;
    if (m_pane.usesTargetPath()) {
        if (file.isNull() || !file.exists())
            return false;
        if (!file.isWriteable()) {
            Platform::dialogs().message(QStringLiteral("Target file: ") + file.shellPath() +
                                        QStringLiteral(" is not writeable. Bailing."));
            return false;
        }
    }
    return true;
}

void PaneChanges::deleteSelected(const QString& verb)
{
    MacroTree* tree = m_pane.tree();
    if (tree->selectionIndex() < 0)
        return;
    const FileRef file = m_pane.targetFile();
    // The fields are emptied after the delete: typing in them is saved or dropped as the user says first.
    if (!mayWrite(file) || !m_pane.mayLeaveShownItem())
        return;
    EditResult result;
    QStringList paths;
    for (int i : tree->rows().selectedRows())
        paths << tree->treeRow(i).path;
    const TreeViewMemo view = TreeViewMemo::of(*tree);
    const QString after = TreeReload::rowAfterDelete(*tree);
    recordStep(
        UndoStep::itemsLabel(verb, int(paths.size()), tree->rows().itemAt(tree->selectionIndex()).name),
        [&] { result = m_edits.deleteItems(file, tree->fileState(), paths); });
    showErrors(result);
    if (result.changedSince) {
        m_pane.showChangedSince();
        return;
    }
    m_pane.clearFields();
    m_pane.deleteButton()->setVisible(false);
    if (result.ok())
        TreeReload::showRows(*tree, view, after.isEmpty() ? QStringList() : QStringList{after});
    else
        tree->reloadRestoring(view);
}

void PaneChanges::duplicateSelected()
{
    MacroTree* tree = m_pane.tree();
    const QStringList items = TreeReload::selectedItems(*tree);
    const FileRef file = m_pane.targetFile();
    if (items.isEmpty() || !mayWrite(file) || !m_pane.mayLeaveShownItem())
        return;
    const TreeViewMemo view = TreeViewMemo::of(*tree);
    const ClashPairs before = ClashPairs::of(tree->rootNode());
    EditResult result;
    recordStep(UndoStep::itemsLabel(QStringLiteral("Duplicate"), int(items.size()),
                                    tree->rows().itemAt(tree->selectionIndex()).name),
               [&] { result = m_edits.duplicateItems(file, tree->fileState(), items); });
    showErrors(result);
    if (result.changedSince) {
        m_pane.showChangedSince();
        return;
    }
    m_pane.clearFields();
    if (!result.ok()) {
        tree->reloadRestoring(view);
        return;
    }
    // Each copy stands right after its item, which the copies above it have moved down.
    QStringList copies;
    for (const QString& item : items) {
        const QString at = TreeReload::shifted(item, items, 1);
        const int comma = int(at.lastIndexOf(QLatin1Char(',')));
        copies << at.left(comma + 1) + QString::number(at.mid(comma + 1).toInt() + 1);
    }
    TreeReload::showRows(*tree, view, copies);
    tellNewClashes(before);
}

void PaneChanges::moveSelected(bool down)
{
    MacroTree* tree = m_pane.tree();
    const FileRef file = m_pane.targetFile();
    const SiblingMove move = SiblingMove::plan(tree->planRows(), file.path(), down);
    if (move.isRefused() || !m_pane.canChangeFile()) {
        QApplication::beep();
        return;
    }
    if (!m_pane.mayLeaveShownItem())
        return;
    const TreeViewMemo view = TreeViewMemo::of(*tree);
    QStringList selected;
    for (const QString& item : TreeReload::selectedItems(*tree))
        selected << move.pathAfter(item);
    EditResult result;
    recordStep(UndoStep::itemsLabel(QStringLiteral("Move"), move.count(),
                                    tree->rows().itemAt(tree->selectionIndex()).name),
               [&] { result = m_edits.rearrange(file, tree->fileState(), move.commands()); });
    showErrors(result);
    if (result.changedSince) {
        m_pane.showChangedSince();
        return;
    }
    m_pane.clearFields();
    if (result.ok())
        TreeReload::showRows(*tree, view, selected);
    else
        tree->reloadRestoring(view);
}

bool PaneChanges::saveShownItem()
{
    const FileRef file = m_pane.targetFile();
    if (m_pane.usesTargetPath() && (file.isNull() || !file.exists()))
        return false;
    // Without a shown item there is nothing to write to, and nothing left for Save to do.
    if (m_pane.shownItem().path.isEmpty()) {
        m_pane.saveButton()->setVisible(false);
        return false;
    }
    if (SidePane::refusesApplicationFile(file))
        return false;
    // The text goes to the item it was typed for, found again in the file as the tree now shows it when that
    // changed since typing began; where that item cannot be told for certain, nothing is written.
    switch (m_pane.followTyping()) {
    case SidePane::TypingPlace::Kept:
        break;
    case SidePane::TypingPlace::Dropped:
        return false;
    case SidePane::TypingPlace::Gone:
        Platform::dialogs().message(
            quoted(m_pane.typedItem().name()) +
            QStringLiteral(" is no longer where it was in the file. Nothing was saved."));
        return false;
    case SidePane::TypingPlace::Unsure:
        Platform::dialogs().message(
            quoted(m_pane.typedItem().name()) +
            QStringLiteral(" changed or moved in the file since you started typing; your "
                           "text is kept."));
        return false;
    }
    const SidePane::ShownItem shown = m_pane.shownItem();
    const TypedItem typed = m_pane.typedItem();
    const QString content = m_pane.contentField()->toPlainText();
    const QString name = m_pane.nameField()->text();
    const QString shortcut = m_pane.shortcutField()->stored();
    const KeyChange key = KeyChange::between(shown.hasKey, shown.shortcut, shortcut);
    // Declining writes nothing and keeps the typing, for a change of mind.
    if ((key.kind == KeyChange::Kind::Set || key.kind == KeyChange::Kind::Add) &&
        !mayShareShortcut(shown, name, shortcut))
        return false;
    EditResult result;
    recordStep(UndoStep::namedLabel(QStringLiteral("Save"), name),
               [&] { result = m_edits.saveItem(file, typed.state(), shown.path, content, name, key); });
    showErrors(result);
    if (result.changedSince) {
        // The typed text stays, for the same item found again in the file as it now is.
        m_pane.showChangedSince();
        return false;
    }
    if (result.ok()) {
        m_pane.clearFields();
        m_pane.saveButton()->setVisible(false);
    }
    // The reload shows a row again without asking: the text is put back below when it was not saved.
    m_pane.forgetTyping();
    m_pane.tree()->reloadKeepingView();
    if (!result.ok())
        m_pane.keepTyping(shown, typed, name, content, shortcut);
    return result.ok();
}

void PaneChanges::rearrange(int gap)
{
    carryOut(RearrangePlan::compose(m_pane.tree()->planRows(), m_pane.targetFile().path(), gap));
}

void PaneChanges::rearrangeInto(int folderRow)
{
    carryOut(RearrangePlan::composeInto(m_pane.tree()->planRows(), m_pane.targetFile().path(), folderRow));
}

void PaneChanges::carryOut(const RearrangePlan& plan)
{
    const FileRef file = m_pane.targetFile();
    if (plan.isRefused() || !m_pane.canChangeFile()) {
        QApplication::beep();
        return;
    }
    // Rows inside a moved submenu travel with it; the first selected row is always one that moves.
    if (!m_pane.mayLeaveShownItem())
        return;
    const int moved = int(plan.sameFolderAbove().size() + plan.sameFolderBelow().size() +
                          plan.otherAbove().size() + plan.otherBelow().size());
    bool done = false;
    bool changedSince = false;
    recordStep(UndoStep::itemsLabel(QStringLiteral("Move"), moved,
                                    m_pane.tree()->rows().itemAt(m_pane.tree()->selectionIndex()).name),
               [&] {
                   const EditResult result =
                       m_edits.rearrange(file, m_pane.tree()->fileState(), plan.commands());
                   showErrors(result);
                   done = result.ok();
                   changedSince = result.changedSince;
               });
    if (changedSince) {
        m_pane.showChangedSince();
        return;
    }
    if (!done) {
        m_pane.tree()->reloadKeepingView();
        return;
    }
    // The open submenus stay open and the moved rows stay selected, where the move put them.
    QStringList open, selected;
    const TreeRows& rows = m_pane.tree()->rows();
    for (int i = 0; i < rows.count(); ++i) {
        if (rows.row(i).isOpen)
            open << plan.pathAfter(i);
        if (rows.isSelected(i))
            selected << plan.pathAfter(i);
    }
    if (const int receiving = plan.destination().folderRow; receiving >= 0 && !rows.row(receiving).isOpen)
        open << plan.pathAfter(receiving);
    m_pane.tree()->reloadShowing(open, selected);
}

void PaneChanges::recordStep(const QString& label, const std::function<void()>& change)
{
    UndoStep::record(m_pane.history(), m_pane.targetFile().path(), label, change);
}
