#pragma once

#include "platform/AtomicFile.h"
#include "platform/FileLock.h"

#include <string>
#include <vector>

class PlistWorkspace;

// The plister command vocabulary: one elementary change of a property-list file per run.
//   remove FILE PATH                      (delete is the same)
//   set string VALUE FILE PATH            the string at PATH becomes VALUE; a missing dict key is added
//   insert KEY TYPE [VALUE] FILE PATH     TYPE string (with VALUE), dict or array; into the array or dict
//                                         at PATH; in an array KEY is an index, empty for the end
//   insert KEY copy SRCFILE SRCPATH DSTFILE DSTPATH
//                                         a deep copy of SRCPATH into the array or dict at DSTPATH
// Leading options "--if-sha256 FILE HEX" (repeatable) make the run change nothing unless FILE's bytes still
// have that SHA-256 digest. A file is written only when the whole command succeeded.
class PlisterCommand
{
public:
    struct Result {
        bool ok = false;
        std::string error;  // one readable line when !ok
        bool stale = false; // when !ok because a file was changed since it was read (--if-sha256)
        explicit operator bool() const { return ok; }
    };

    // Runs the command given by args (any --if-sha256 options, then the verb; no program name): locks,
    // reads, checks, changes, writes through steps; waits up to lockTimeoutMs for another writer of a file.
    static Result run(const std::vector<std::string>& args, int lockTimeoutMs = FileLock::defaultTimeoutMs,
                      const AtomicFile::Steps& steps = AtomicFile::systemSteps());
    // Applies the command given by args to the documents of workspace; writes nothing.
    static Result apply(PlistWorkspace& workspace, const std::vector<std::string>& args);
    // The command as Branwick shows it: the shell-escaped program, then the arguments, files shell-escaped,
    // values and key words between double quotes, verbs, types, indices and paths bare.
    static std::string displayForm(const std::string& program, const std::vector<std::string>& args);
};
