#pragma once

#include "app/PlisterDownload.h"
#include "ui/AppContext.h"

#include <optional>

// The start-up sequence before any window exists: the diff viewer, Branwick's support folder, the
// plister tool (offering to install it from download), a running TeXShop, the macros folder and its listing.
class Startup
{
public:
    // Runs the start-up sequence in folders, running programs through runner (both outlive the context);
    // the settings it found, or none when the program must end.
    static std::optional<AppContext> run(const PlisterDownload& download, const SpecialFolders& folders,
                                         ProcessRunner& runner);
};
