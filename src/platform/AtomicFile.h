#pragma once

#include <string>
#include <utility>
#include <vector>

// Whole-file reads and crash-safe whole-file replacement, in plain C++ so that
// the plister tool can use it without Qt.
class AtomicFile
{
public:
    struct Result {
        bool ok = false;
        std::string error; // readable description when !ok
        int code = 0;      // the system's errno value when !ok
        explicit operator bool() const { return ok; }
    };

    // Replaces the file at path by data: temp file in the same folder, flushed, renamed over it; keeps mode
    // bits. Temp files of this path left by processes that no longer run are removed first.
    static Result write(const std::string& path, const std::string& data);
    // Replaces each file (path, data) as write does, every temporary file written and flushed before the
    // first rename: a failure before then replaces none of them.
    static Result writeAll(const std::vector<std::pair<std::string, std::string>>& files);

    // Reads the whole file at path into out.
    static Result read(const std::string& path, std::string& out);
};
