#pragma once

#include <QString>

// A file type as the file dialogs filter by it.
struct FileType {
    QString name;      // shown in the dialog's filter
    QString extension; // without the dot
    QString macType;   // four-letter Mac OS type code
    QString creator;   // creator code, may be empty
};
