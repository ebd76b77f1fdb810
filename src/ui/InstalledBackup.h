#pragma once

#include <QString>

#include <string>

class Dialogs;
class FileRef;

// The backup of the installed macro file, NAME_orig.plist beside it, that Revert goes back to: refreshed at
// start from the very bytes the tree has read, only when it holds others, and never from bytes that fail
// the macro plist check.
class InstalledBackup
{
public:
    // Replaces the backup of installed (called name, without .plist) by bytes, read from it just now, when
    // they pass the macro plist check; else, or when bytes is null with readError saying why, or when the
    // backup cannot be written, keeps the backup and tells the user through dialogs. A backup holding bytes
    // already is not written again, and null bytes with an empty readError (no file) do nothing.
    static void refresh(const FileRef& installed, const QString& name, const std::string* bytes,
                        const QString& readError, Dialogs& dialogs);
};
