#pragma once

#include <QString>

// Application bundles: the resources that travel inside Branwick.app on the Mac, and whether a file lies
// inside some application's bundle.
class AppBundle
{
public:
    // The file name in the bundle's Contents/Resources beside executableFolder (its Contents/MacOS), or
    // empty when there is no such file (a build outside a bundle).
    static QString resource(const QString& executableFolder, const QString& name);
    // A file URL for path: "file://" and the path with every byte outside A-Z a-z 0-9 / . _ ~ -
    // percent-encoded.
    static QString fileUrl(const QString& path);
    // True when path, as given or with its links resolved, lies inside an application bundle: a folder
    // whose name ends in ".app" holding the path's "Contents" folder.
    static bool holds(const QString& path);
};
