#pragma once

#include "StressEdit.h"

// Edits made as the tree makes them: through Branwick's editing functions, with the state the items were
// read from, addressing the items by the row paths the tree shows.
class TreeEdits
{
public:
    // One random edit of the worker's items, or a new item at a random place.
    static StressEdit any(const StressEditInput& in);

private:
    static StressEdit save(const StressEditInput& in);
    static StressEdit create(const StressEditInput& in);
    static StressEdit remove(const StressEditInput& in);
    static StressEdit move(const StressEditInput& in);
};
