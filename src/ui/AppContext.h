#pragma once

#include "editing/PlisterTool.h"
#include "platform/DiffViewer.h"
#include "platform/FileRef.h"

#include <QStringList>

// The settings start-up found, fixed for the whole run: start-up makes them, the window hands them down.
struct AppContext {
    DiffViewer diffViewer;      // the program Compare runs; invalid when none was found
    PlisterTool plister;        // the installed plister; not installed when none was found
    FileRef macrosFolder;       // ~/Library/TeXShop/Macros
    QStringList installedFiles; // base names of the installed macro files, in listing order
};
