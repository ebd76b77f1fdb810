#pragma once

#include "model/MacroHistory.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The list of the kept versions of a macro file as the source chooser shows it: one entry per version,
// newest first, named by its day and summed up against the version kept before it, and notes that cannot
// be picked.
class VersionList
{
public:
    struct Entry {
        QString text;
        QString path; // the version's file; empty for a note
    };

    // The entries for listing at time now: "No earlier versions" when it holds none, and after the
    // versions how many other files the history folder holds.
    static QList<Entry> entries(const MacroHistory::Listing& listing, const QDateTime& now);
};
