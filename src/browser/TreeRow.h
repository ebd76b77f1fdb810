#pragma once

#include <QString>

// The tag of one browser row: where its item lies in the file and whether it is
// an open or closed folder.
class TreeRow
{
public:
    TreeRow() = default;
    // Rows are always made closed and plain; isFolder is set afterwards for folder rows.
    TreeRow(bool isOpen, bool isFolder, const QString& path) : path(path), isFolder(isFolder), isOpen(isOpen)
    {
    }

    QString path; // the row path, e.g. "3,0,2"
    bool isFolder = false;
    bool isOpen = false;
};
