#pragma once

#include "platform/FileType.h"

// The file types Branwick knows.
class MacroFileTypes
{
public:
    // The macro plist type: name "plist", extension "plist", Mac type "PLST", no creator.
    static const FileType& plistType();
};
