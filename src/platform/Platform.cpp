/*
 * Holds the installed dialogs in one file-level pointer: install replaces it, uninstall clears it
 * only for the one installed, and dialogs asserts it is set.
 */
#include "platform/Platform.h"

#include <cassert>

namespace
{
// Not owned; it must outlive every call to dialogs() made while it is installed.
Dialogs* currentDialogs = nullptr;
} // namespace

Dialogs& Platform::dialogs()
{
    assert(currentDialogs && "no dialog service installed");
    return *currentDialogs;
}

void Platform::install(Dialogs* dialogs)
{
    currentDialogs = dialogs;
}

void Platform::uninstall(Dialogs* dialogs)
{
    if (currentDialogs == dialogs)
        currentDialogs = nullptr;
}
