#pragma once

#include "app/PlisterDownload.h"
#include "ui/AppContext.h"

#include <optional>

// The start-up sequence: before any window exists, the diff viewer, Branwick's support folder, the plister
// tool (offering to install it from download), the macros folder and its listing; once the window is shown,
// before any macro file is read, the warning about a running TeXShop.
class Startup
{
public:
    // Runs the start-up sequence in folders, running programs through runner (both outlive the context);
    // the settings it found, or none when the program must end.
    static std::optional<AppContext> run(const PlisterDownload& download, const SpecialFolders& folders,
                                         ProcessRunner& runner);
    // Asks the user to quit TeXShop when it runs among the processes folders lists, and waits for OK.
    static void warnWhenTeXShopRuns(const SpecialFolders& folders);
};
