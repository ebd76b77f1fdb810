#pragma once

#include "model/MacroFileState.h"

#include <QString>

// Appends a dropped item's XML fragment to the end of a macro plist's top-level array, or writes a new
// macro plist holding it. Files are read whole and replaced whole, never left half written.
class PlistSaver
{
public:
    enum class Status {
        Written,          // the file now holds the fragment
        NoInsertionPoint, // no "</array>" near the end: nothing written
        NotWriteable,     // no permission: nothing written
        Unreadable,       // the existing file could not be read as UTF-8 text: nothing written
        BadFragment,      // the fragment is not one item dict as the strict check wants it: nothing written
        NotAMacroPlist,   // the file would not pass the whole-file check afterwards: nothing written
        WriteFailed,      // the system refused the write: the file is as it was
        ChangedSince,     // the file was no longer the one shown: nothing written
    };

    struct Result {
        Status status = Status::Written;
        QString message;        // what to show the user; empty when written
        MacroFileState written; // the file's state after the write; unknown when nothing was written
        bool ok() const { return status == Status::Written; }
        explicit operator bool() const { return ok(); }
    };

    // Inserts fragment and a line feed in front of the file's last "</array>" within its last 100 characters,
    // only while the file is still in the state shown.
    static Result appendToFile(const QString& path, const QString& fragment, const MacroFileState& shown);
    // Creates (or replaces) the file at path with a new macro plist holding fragment.
    static Result createFile(const QString& path, const QString& fragment);

    // Start of the last "</array>" (any letter case) lying wholly within the last 100 characters; -1 for
    // none.
    static int insertionPoint(const QString& text);
    // text with fragment and a line feed inserted at point.
    static QString insertAt(const QString& text, int point, const QString& fragment);
    // The whole text of a new macro plist holding fragment as its one top-level item.
    static QString newFileText(const QString& fragment);
    // True when fragment is exactly one item dict that every plist reader reads alike (MacroPlistCheck's
    // fragment check); otherwise why says what is wrong.
    static bool isItemFragment(const QString& fragment, QString* why = nullptr);

    static const QString noInsertionPointMessage;
    static const QString permissionMessage;
};
