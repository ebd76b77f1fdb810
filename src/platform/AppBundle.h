#pragma once

#include <QString>

// The resources that travel inside Branwick.app on the Mac.
class AppBundle
{
public:
    // The file name in the bundle's Contents/Resources beside executableFolder (its Contents/MacOS), or
    // empty when there is no such file (a build outside a bundle).
    static QString resource(const QString& executableFolder, const QString& name);
    // A file URL for path: "file://" and the path with every byte outside A-Z a-z 0-9 / . _ ~ -
    // percent-encoded.
    static QString fileUrl(const QString& path);
};
