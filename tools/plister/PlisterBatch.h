#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Many plister commands in one run: "plister batch FILE" (or "-" for standard input) reads one command
// per line, each a JSON array of strings holding the arguments of a single run, verb first:
//   ["set","string","say \"hi\"\n","/Users/me/Macros_Latex.plist","/submenu/3/content"]
// The commands apply in order to documents held in memory, each file read once (one file under two
// names is one document); the changed files are written, each once, only when every command succeeded.
class PlisterBatch
{
public:
    struct Failure {
        std::size_t command = 0; // 1-based number of the failed command; 0 when writing failed
        std::string display;     // the failed command as Branwick shows it (its line when malformed)
        std::string reason;      // one readable line
    };
    struct Result {
        bool ok = false;
        Failure failure; // when !ok
        explicit operator bool() const { return ok; }
    };

    // Runs the commands of text, one per line; program is the tool's name as started, for display forms.
    static Result run(const std::string& program, const std::string& text);

    // Reads one line of a batch into args; false with the reason in error for anything but a JSON array
    // of strings (surrounding blanks allowed) or for a string holding the character NUL.
    static bool parseLine(const std::string& line, std::vector<std::string>& args, std::string& error);
    // The batch line of args: a JSON array on one line, control characters escaped, other bytes as given.
    static std::string formatLine(const std::vector<std::string>& args);
};
