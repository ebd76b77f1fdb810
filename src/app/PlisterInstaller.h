#pragma once

#include "app/PlisterDownload.h"

#include <QString>

// Downloading the plister archive, checking its digest and installing the tool into Branwick's
// support folder.
class PlisterInstaller
{
public:
    // An installer fetching download and putting the tool into supportFolder.
    PlisterInstaller(const PlisterDownload& download, const QString& supportFolder);

    // Downloads and installs plister; false after any failure (its message already shown).
    bool install() const;

private:
    PlisterDownload m_download;
    QString m_supportFolder;
};
