#pragma once

#include <QString>

// Whether two paths name one file, whatever links, letter case or redundant components tell them apart.
class FileIdentity
{
public:
    // True when a and b are the same file: the same device and inode when both exist, otherwise the same
    // path, letter case aside, once the links of its existing folders are resolved. Empty paths name no
    // file.
    static bool same(const QString& a, const QString& b);
};
