#pragma once

#include "platform/FileRef.h"

#include <QString>
#include <QStringList>

#include <functional>

class SidePane;

// The changes one side of the window makes to its file: Delete (and Cut), Save, the items of a drop or a
// paste, Duplicate, and a rearrangement (by dragging, or Move Up / Move Down). Each is one undo step, made
// for the file as the side's tree shows it; when the file changed meanwhile, nothing is written, the tree
// shows the file as it now is and the notice line says so, and typed text stays.
class PaneChanges
{
public:
    explicit PaneChanges(SidePane& pane) : m_pane(pane) {}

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
    // Writes the fields into the item they were filled from; true when the file took them. When it did not,
    // the fields keep what the user typed and Save stays.
    bool saveShownItem();
    // Moves the tree's selected rows into gap, all or nothing, and reloads keeping the view; a move that
    // cannot be made beeps and changes nothing.
    void rearrange(int gap);

private:
    // True when the side's file named by file may be written by Delete or Duplicate; says why not.
    bool mayWrite(const FileRef& file) const;
    // Runs change, a change of the side's file, as one undoable step named label.
    void recordStep(const QString& label, const std::function<void()>& change);

    SidePane& m_pane;
};
