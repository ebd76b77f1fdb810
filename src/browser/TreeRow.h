#pragma once

#include <QString>

// One row of a macro tree: where its item lies in the file and whether it is an open or closed folder.
struct TreeRow {
    QString path; // the row path, e.g. "3,0,2"
    bool isFolder = false;
    bool isOpen = false;

    // The address plister gives the item at rowPath: 3,0,2 gives /submenu/3/submenu/0/submenu/2.
    static QString toolPath(const QString& rowPath)
    {
        return QStringLiteral("/submenu/") +
               QString(rowPath).replace(QLatin1Char(','), QStringLiteral("/submenu/"));
    }
};
