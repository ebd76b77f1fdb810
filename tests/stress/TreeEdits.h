#pragma once

#include "StressEdit.h"

#include "editing/EditOperations.h"

#include <QDir>

// Edits made as the tree makes them: through Branwick's editing functions, with the state the items were
// read from, addressing the items by the row paths the tree shows.
class TreeEdits
{
public:
    // Edits run by tool, which outlives them.
    // Rescue copies, when a file cannot be put back, go to the system's temporary folder.
    explicit TreeEdits(const PlisterTool& tool) : m_edits(tool, QDir::tempPath()) {}

    // One random edit of the worker's items, or a new item at a random place.
    StressEdit any(const StressEditInput& in) const;

private:
    StressEdit save(const StressEditInput& in) const;
    StressEdit create(const StressEditInput& in) const;
    StressEdit remove(const StressEditInput& in) const;
    StressEdit move(const StressEditInput& in) const;

    const EditOperations m_edits;
};
