/*
 * Builds the plist file type once, on first use, and hands every caller that same object.
 */
#include "app/FileTypes1.h"

const FileType& FileTypes1::plistType()
{
    static const FileType type{QStringLiteral("plist"), QStringLiteral("plist"), QStringLiteral("PLST"),
                               QString()};
    return type;
}
