#pragma once

#include "platform/FileRef.h"

#include <QStringList>

// The macro files installed in TeXShop's macros folder, as the left chooser offers them.
class InstalledMacroFiles
{
public:
    // The base names of the macro files in folder, in listing order; none, said so, when there is none.
    static QStringList list(FileRef folder);
};
