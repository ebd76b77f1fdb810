/*
 * Makes the plist file type once and returns that same object on every call.
 */
#include "ui/MacroFileTypes.h"

const FileType& MacroFileTypes::plistType()
{
    static const FileType type{QStringLiteral("plist"), QStringLiteral("plist"), QStringLiteral("PLST"),
                               QString()};
    return type;
}
