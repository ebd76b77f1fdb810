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
    // Runs the start-up sequence up to the window; the settings it found, or none when the program must end.
    static std::optional<AppContext> run(const PlisterDownload& download);
    // Asks the user to quit TeXShop when it runs, and waits for OK.
    static void warnWhenTeXShopRuns();
};
