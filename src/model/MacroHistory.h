#pragma once

#include "model/VersionFileName.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// The kept versions of one macro file: a folder of exact copies, one per version, each named by the local
// time it was recorded at (VersionFileName), that a person can also open, copy or restore by hand. Versions
// are written atomically under the folder's own lock, and thinned after each one by HistoryThinning. Only
// files the listing takes for versions are ever removed; everything else in the folder is left alone.
class MacroHistory
{
public:
    // One kept version.
    struct Version {
        QString path;
        VersionFileName::Parts name; // when it was recorded, and its number within that second
        qint64 bytes = 0;
    };

    // The versions in the folder, newest first, and how many other entries were passed over: names not in
    // the pattern, entries that are not files, unreadable files and files that are no plist. Hidden files
    // (a Finder's .DS_Store, a copy still being written) are not counted.
    struct Listing {
        QList<Version> versions;
        int skipped = 0;
    };

    // What record did: kept a new version, found the bytes already the newest, or failed, saying why.
    struct Recorded {
        enum class Kind { Kept, Unchanged, Failed };
        Kind kind = Kind::Failed;
        QString path;  // the new version's file when Kept
        QString error; // "Could not keep a copy of NAME in its history: REASON" when Failed
        bool ok() const { return kind != Kind::Failed; }
    };

    // The history of the macro file called fileName ("Macros_Latex.plist"), kept in historyRoot/fileName.
    MacroHistory(const QString& historyRoot, const QString& fileName);

    // The folder holding the versions.
    const QString& folder() const { return m_folder; }
    // The name of the macro file whose versions these are.
    const QString& fileName() const { return m_fileName; }

    // Keeps bytes as a new version named by now (local time), unless the newest version holds the same
    // bytes (by digest); then thins the history at now. The folder is made when missing.
    Recorded record(const QByteArray& bytes, const QDateTime& now) const;
    // The versions kept, newest first. Each file's start is read to tell a plist; the full check waits until
    // a version is opened.
    Listing list() const;
    // Removes the versions HistoryThinning lets go at now, under the folder's lock; the number removed.
    int thin(const QDateTime& now) const;

private:
    Recorded failed(const QString& reason) const;
    // Removes from listing, already read under the lock, what thinning lets go at now.
    static int thinListed(const Listing& listing, const QDateTime& now);

    QString m_fileName;
    QString m_folder;
};
