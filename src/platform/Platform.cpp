#include "platform/Platform.h"

#include "platform/QtProcessRunner.h"
#include "platform/SystemFolders.h"

#include <cassert>

namespace
{
SystemFolders systemFolders;
QtProcessRunner systemRunner;
SpecialFolders* currentFolders = &systemFolders;
ProcessRunner* currentRunner = &systemRunner;
Dialogs* currentDialogs = nullptr;
} // namespace

SpecialFolders& Platform::folders()
{
    return *currentFolders;
}

ProcessRunner& Platform::runner()
{
    return *currentRunner;
}

Dialogs& Platform::dialogs()
{
    assert(currentDialogs && "no dialog service installed");
    return *currentDialogs;
}

void Platform::install(SpecialFolders* folders, ProcessRunner* runner, Dialogs* dialogs)
{
    if (folders)
        currentFolders = folders;
    if (runner)
        currentRunner = runner;
    if (dialogs)
        currentDialogs = dialogs;
}
