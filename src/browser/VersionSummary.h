#pragma once

#include <QString>

#include <optional>
#include <string>

// What one kept version of a macro file holds and how it differs from the version kept before it: its
// number of items and the items added, removed and changed since, matched as Show Differences matches
// two files. Separators are not counted.
class VersionSummary
{
public:
    int items = 0;                   // items at every depth: macros and submenus
    int added = 0;                   // items only in this version
    int removed = 0;                 // items only in the version before
    int changed = 0;                 // macros whose content or shortcut differs from their counterpart's
    bool comparedWithBefore = false; // false for the oldest version, or when the one before is unreadable

    // The summary of the bytes of a version, against those of the version before (null when none); none,
    // with the check's reason in *error, when version is not a macro plist.
    static std::optional<VersionSummary> of(const std::string& version, const std::string* before,
                                            QString* error = nullptr);

    // The change as the version list shows it: "+3 −1, 2 changed", "2 changed", "+1"; "no change to items"
    // when the items are alike; empty without a version before.
    QString changeText() const;
};
