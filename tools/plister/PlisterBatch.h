#pragma once

#include "platform/AtomicFile.h"
#include "platform/FileLock.h"

#include <cstddef>
#include <string>
#include <vector>

// Many plister commands in one run: "plister batch FILE" (or "-" for standard input) reads one command
// per line, each a JSON array of strings holding the arguments of a single run, verb first:
//   ["set","string","say \"hi\"\n","/Users/me/Macros_Latex.plist","/submenu/3/content"]
// The commands apply in order to documents held in memory, each file read once (one file under two
// names is one document); the changed files are written, each once, only when every command succeeded.
// Two more lines: ["if-sha256","FILE","HEX"] stops the batch unless FILE's bytes, read under the lock held
// until the end, have that SHA-256 digest; ["end"] closes the batch, and must close one read from standard
// input, so that a writer that died half-way changes nothing.
class PlisterBatch
{
public:
    struct Failure {
        std::size_t command = 0; // 1-based number of the failed command; 0 when writing failed
        std::string display;     // the failed command as Branwick shows it (its line, cut, when malformed)
        std::string reason;      // one readable line
        bool stale = false; // an if-sha256 line found its file changed, or a file changed before its write
    };
    struct Result {
        bool ok = false;
        Failure failure; // when !ok
        explicit operator bool() const { return ok; }
    };

    // Whether the commands must end with an ["end"] line.
    enum class End { Optional, Required };

    // Runs the commands of text, one per line; program is the tool's name as started, for display forms;
    // waits up to lockTimeoutMs for another writer of a file; writes through steps.
    static Result run(const std::string& program, const std::string& text, End end = End::Optional,
                      int lockTimeoutMs = FileLock::defaultTimeoutMs,
                      const AtomicFile::Steps& steps = AtomicFile::systemSteps());

    // Reads one line of a batch into args; false with the reason in error for anything but a JSON array
    // of strings (surrounding blanks allowed) or for a string holding the character NUL.
    static bool parseLine(const std::string& line, std::vector<std::string>& args, std::string& error);
    // The batch line of args: a JSON array on one line, control characters escaped, other bytes as given.
    static std::string formatLine(const std::vector<std::string>& args);
};
