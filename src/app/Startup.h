#pragma once

// The start-up sequence before any window exists: the diff viewer, Branwick's support folder, the
// plister tool (offering to install it), a running TeXShop, the macros folder and its listing.
class Startup
{
public:
    // Runs the start-up sequence, filling AppContext; false when the program must end.
    static bool run();
};
