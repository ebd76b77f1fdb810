#pragma once

// The macro files installed in TeXShop's macros folder, as the left chooser offers them.
class InstalledMacroFiles
{
public:
    // Fills AppContext::installedFiles from the macros folder; says so when there is none.
    static void list();
};
