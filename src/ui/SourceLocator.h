#pragma once

#include "platform/FileRef.h"

#include <QString>

class SpecialFolders;

// Finds the file a row of the right side's Source chooser names: TeXShop's bundled set for the
// installed file, the file in TeXShop's New folder, one the user picks, or none for an empty plist.
class SourceLocator
{
public:
    enum Choice { Bundle = 0, New = 1, Macros = 2, Empty = 3, Other = 4 };

    struct Location {
        FileRef file; // what the right tree shows from now on; possibly a step short of a missing file
        bool load;    // false when the search stopped (its reason already told) and nothing is loaded
    };

    // The file of choice for the installed file named installedName (base name) shown from leftFile, looked
    // for in folders; any other choice (no row) keeps currentFile. The left file itself is refused: none,
    // nothing loaded.
    static Location locate(const SpecialFolders& folders, int choice, const QString& installedName,
                           const FileRef& leftFile, const FileRef& currentFile);
    // True, after saying so, when chosen is the very file shown on the other side (by any path to it).
    static bool isAlreadyOpen(const FileRef& chosen, const FileRef& otherSide);

private:
    // locate without the refusal of the left file.
    static Location find(const SpecialFolders& folders, int choice, const QString& installedName,
                         const FileRef& leftFile, const FileRef& currentFile);
};
