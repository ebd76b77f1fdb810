#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class RearrangePlan;
class SidePane;

// The changes one side of the window makes to its file: Delete, Save, the items of a drop and a
// rearrangement. Each is one undo step, made for the file as the side's tree shows it; when the file changed
// meanwhile, nothing is written, the tree shows the file as it now is and the notice line says so, and typed
// text stays.
class PaneChanges
{
public:
    explicit PaneChanges(SidePane& pane) : m_pane(pane) {}

    // Adds the dropped items' XML fragments to the end of the file, in order, asking for a new file where the
    // side does, and reloads.
    void appendFragments(const QStringList& fragments);
    // Removes every selected item from the file, then reloads.
    void deleteSelected();
    // Writes the fields into the item they were filled from; true when the file took them. When it did not,
    // the fields keep what the user typed and Save stays.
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
    // Runs change, a change of the side's file, as one undoable step named label.
    void recordStep(const QString& label, const std::function<void()>& change);

    SidePane& m_pane;
};
