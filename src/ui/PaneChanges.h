#pragma once

#include "editing/EditOperations.h"
#include "platform/FileRef.h"
#include "ui/SidePane.h"

#include <QString>
#include <QStringList>

#include <functional>

class RearrangePlan;
class SidePane;
class ClashPairs;

// The changes one side of the window makes to its file: Delete (and Cut), Save, the items of a drop or a
// paste, Duplicate, and a rearrangement (by dragging, or Move Up / Move Down). A change that adds items tells
// in the notice line of the shortcut clashes it made. Each is one undo step, made for the file as the side's
// tree shows it; when the file changed meanwhile, nothing is written, the tree shows the file as it now is
// and the notice line says so, and typed text stays.
class PaneChanges
{
public:
    // The changes of pane's file, made with the pane's plister.
    explicit PaneChanges(SidePane& pane);

    // Adds the dropped or pasted items' XML fragments to the end of the file, in order, asking for a new file
    // where the side does, and reloads with the new rows selected and shown.
    void appendFragments(const QStringList& fragments);
    // Removes every selected item from the file as one step named after verb ("Delete", "Cut"), then reloads
    // keeping the open submenus and the scroll position, with the row after the deleted ones selected.
    void deleteSelected(const QString& verb = QStringLiteral("Delete"));
    // Copies the selected items each right after itself, all or nothing, and reloads with the copies
    // selected and shown.
    void duplicateSelected();
    // Moves the selected rows down or up by one place at their level (SiblingMove), all or nothing, and
    // reloads with them still selected; a move that cannot be made beeps and changes nothing.
    void moveSelected(bool down);
    // Writes the fields (name, content and shortcut) into the item they were filled from; true when the file
    // took them. A new shortcut another macro of the file has already is written only when the user says so.
    // When the file did not take them, the fields keep what the user typed and Save stays.
    bool saveShownItem();
    // Moves the tree's selected rows into gap, all or nothing, and reloads keeping the view; a move that
    // cannot be made beeps and changes nothing.
    void rearrange(int gap);
    // Moves the tree's selected rows to the end of the submenu at list row folderRow, the same way; a
    // closed submenu opens to show them.
    void rearrangeInto(int folderRow);

private:
    // Carries out plan, a rearrangement of the tree's rows, as rearrange() says.
    void carryOut(const RearrangePlan& plan);
    // After a change that added items and reloaded the tree: tells in the notice line the pairs of macros
    // sharing a shortcut that the file has now and had not before (the pairs before are given).
    void tellNewClashes(const ClashPairs& before);
    // True when no other macro of the file has shortcut, or the user agrees that the item named name, shown,
    // has it too.
    bool mayShareShortcut(const SidePane::ShownItem& shown, const QString& name, const QString& shortcut);
    // True when the side's file named by file may be written by Delete or Duplicate; says why not.
    bool mayWrite(const FileRef& file) const;
    // Runs change, a change of the side's file, as one undoable step named label.
    void recordStep(const QString& label, const std::function<void()>& change);

    SidePane& m_pane;
    const EditOperations m_edits;
};
