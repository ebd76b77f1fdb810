#pragma once

#include "app/PlisterDownload.h"

#include <QString>

class ProcessRunner;

// Downloading the plister archive, checking its digest and installing the tool into Branwick's
// support folder.
class PlisterInstaller
{
public:
    // An installer fetching download and putting the tool into supportFolder, working in a private folder
    // of its own inside temporaryFolder, with the programs run by runner (which outlives it).
    PlisterInstaller(const PlisterDownload& download, const QString& supportFolder,
                     const QString& temporaryFolder, ProcessRunner& runner);

    // Downloads and installs plister; false after any failure (its message already shown). The work
    // folder, with the archive and everything unpacked from it, is gone afterwards either way.
    bool install() const;

private:
    PlisterDownload m_download;
    QString m_supportFolder;
    QString m_temporaryFolder;
    ProcessRunner& m_runner;
};
