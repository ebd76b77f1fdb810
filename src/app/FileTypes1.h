#pragma once

#include "platform/FileType.h"

// The file types Branwick knows.
class FileTypes1
{
public:
    // The macro plist type: name "plist", extension "plist", Mac type "PLST", no creator.
    static const FileType& plistType();
};
