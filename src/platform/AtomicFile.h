#pragma once

#include <cstdint>
#include <functional>
#include <optional>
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
        std::string error;    // readable description when !ok
        int code = 0;         // the system's errno value when !ok
        bool changed = false; // !ok because a file no longer held its basis: every file is as it was found
        explicit operator bool() const { return ok; }
    };

    // What a file held when a change was computed from it: no file at all, or bytes of this size and digest.
    struct Basis {
        bool exists = false;
        std::uint64_t size = 0;
        std::string sha256; // 64 lowercase hex digits

        // The basis of a file holding bytes.
        static Basis of(const std::string& bytes);
        // The basis of a file that does not exist.
        static Basis none() { return {}; }
        // Whether a file holding bytes has this basis.
        bool matches(const std::string& bytes) const;
    };

    // One file to replace: with a basis, only while the file still holds it (compare-and-swap).
    struct Replacement {
        std::string path;
        std::string data;
        std::optional<Basis> basis;
    };

    // The system calls that put flushed temporary files in place, each giving 0 or an errno value; tests
    // replace them to make a later rename or the folder's flush fail, or to act while a writer waits.
    struct Steps {
        std::function<int(const std::string& from, const std::string& to)> rename;
        // Swaps the two names atomically; EINVAL, ENOTSUP or ENOSYS where the file system cannot.
        std::function<int(const std::string& from, const std::string& to)> exchange;
        // Renames only when nothing is at to (EEXIST otherwise); EINVAL, ENOTSUP or ENOSYS where unsupported.
        std::function<int(const std::string& from, const std::string& to)> renameNoReplace;
        std::function<int(const std::string& folder)> syncFolder;
        // Runs once every temporary file is flushed, before the first file is put in place; may be empty.
        std::function<void()> beforeSwap;
    };
    // The real rename(2), renameat2(2) (renamex_np(2) on the Mac) and an fsync(2) of the folder.
    static Steps systemSteps();

    // Replaces the file at path by data: temp file in the same folder, flushed, renamed over it; keeps mode
    // bits. Temp files of this path left by processes that no longer run are removed first.
    static Result write(const std::string& path, const std::string& data);
    // Replaces the file at path by data only while it holds basis: the flushed temp file is exchanged with
    // the file, and when what came out is not basis it is exchanged back and the result is changed.
    static Result replace(const std::string& path, const std::string& data, const Basis& basis,
                          const Steps& steps = systemSteps());
    // Replaces each file (path, data) as write does, all or nothing: every temporary file (and, for
    // several files, a copy of each file's present bytes) is written and flushed before the first rename;
    // when a rename fails, the files already replaced are put back and no temporary file is left.
    static Result writeAll(const std::vector<std::pair<std::string, std::string>>& files,
                           const Steps& steps = systemSteps());
    // Replaces each file as write or replace does, all or nothing as writeAll does; a file that no longer
    // holds its basis puts the files before it back and gives a changed result.
    static Result replaceAll(const std::vector<Replacement>& files, const Steps& steps = systemSteps());

    // Reads the whole file at path into out.
    static Result read(const std::string& path, std::string& out);
    // Reads the whole file open as fd (from its start, whatever its offset) into out; path names it in
    // messages.
    static Result readOpen(int fd, const std::string& path, std::string& out);
};
