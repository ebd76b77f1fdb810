#pragma once

#include <QString>

// Where the plister archive is downloaded from, and the SHA-256 (hex) it must have.
struct PlisterDownload {
    QString url;
    QString digest;

    // The archive inside Branwick.app when the program lies in one, else the location and digest the build
    // was configured with. Needs the application object.
    static PlisterDownload builtIn();
};
