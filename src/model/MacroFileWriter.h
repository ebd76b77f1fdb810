#pragma once

#include "platform/AtomicFile.h"

#include <optional>
#include <string>

// The one way Branwick replaces a macro plist file (drops, new files, reverts, undo): the new bytes must
// pass MacroPlistCheck's whole-file check before they replace the file, atomically, under the file's lock
// (FileLock, the one plister takes), and only while the file still holds the bytes read under that lock
// (AtomicFile::replace), so that no change of another writer, locking or not, is lost. Bytes that some
// reader could not read never reach the disk. Plain C++, like the check.
class MacroFileWriter
{
public:
    enum class Status {
        Written,        // the file now holds the bytes
        NotAMacroPlist, // the bytes failed the check: the file is as it was
        WriteFailed,    // the system refused the write: the file is as it was
        ReadFailed,     // the file to copy could not be read: the file is as it was
        ChangedSince,   // the file no longer held what the caller saw: the file is as it is
    };

    struct Result {
        Status status = Status::Written;
        std::string message; // names the file and says why; empty when written
        std::string reason;  // the check's finding, with its place, when the bytes failed the check
        int code = 0;        // the system's errno value when the write failed
        bool ok() const { return status == Status::Written; }
        explicit operator bool() const { return ok(); }
    };

    // Replaces (or creates) the file at path by bytes when they are a valid macro plist; with expectedSha256,
    // only while the file's bytes have that SHA-256 in lowercase hex ("" for a file that must not exist).
    // steps: the system calls of the write (tests act between its steps).
    static Result write(const std::string& path, const std::string& bytes,
                        const std::optional<std::string>& expectedSha256 = std::nullopt,
                        const AtomicFile::Steps& steps = AtomicFile::systemSteps());
    // Replaces (or creates) the file at path by the bytes of the file at source, as write does.
    static Result copy(const std::string& source, const std::string& path,
                       const std::optional<std::string>& expectedSha256 = std::nullopt);
};
