#pragma once

#include <string>
#include <string_view>

// Puts a benchmark's file back between timed runs the way a user's file stands before an edit: written and
// flushed long ago. A file rewritten without a flush still has its write-back in flight when the next run
// starts, and that costs whatever runs then: the later a run's own write comes, the more.
class SettledFile
{
public:
    // Replaces the content of the file at path with bytes and waits until they are on disk; false on
    // any failure.
    static bool write(const std::string& path, std::string_view bytes);
};
