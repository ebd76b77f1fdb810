#pragma once

#include "editing/PlisterTool.h"
#include "platform/DiffViewer.h"
#include "platform/FileRef.h"

#include <QStringList>

class ProcessRunner;
class SpecialFolders;

// The settings start-up found and the system services it was given, fixed for the whole run: start-up makes
// them, the window hands them down. The services are the system's in the program and a sandbox's in tests.
struct AppContext {
    const SpecialFolders* folders = nullptr; // the folders of the system; set by whoever makes the context
    ProcessRunner* runner = nullptr;         // runs outside programs (Compare's viewer); likewise
    DiffViewer diffViewer;                   // the program Compare runs; invalid when none was found
    PlisterTool plister;                     // the installed plister; not installed when none was found
    FileRef macrosFolder;                    // ~/Library/TeXShop/Macros
    QStringList installedFiles;              // base names of the installed macro files, in listing order
};
