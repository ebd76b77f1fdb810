#pragma once

#include <functional>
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

    // The system calls that put flushed temporary files in place, each giving 0 or an errno value; tests
    // replace them to make a later rename or the folder's flush fail.
    struct Steps {
        std::function<int(const std::string& from, const std::string& to)> rename;
        std::function<int(const std::string& folder)> syncFolder;
    };
    // The real rename(2) and an fsync(2) of the folder.
    static Steps systemSteps();

    // Replaces the file at path by data: temp file in the same folder, flushed, renamed over it; keeps mode
    // bits. Temp files of this path left by processes that no longer run are removed first.
    static Result write(const std::string& path, const std::string& data);
    // Replaces each file (path, data) as write does, all or nothing: every temporary file (and, for
    // several files, a copy of each file's present bytes) is written and flushed before the first rename;
    // when a rename fails, the files already replaced are put back and no temporary file is left.
    static Result writeAll(const std::vector<std::pair<std::string, std::string>>& files,
                           const Steps& steps = systemSteps());

    // Reads the whole file at path into out.
    static Result read(const std::string& path, std::string& out);
    // Reads the whole file open as fd (from its start, whatever its offset) into out; path names it in
    // messages.
    static Result readOpen(int fd, const std::string& path, std::string& out);
};
