#pragma once

#include <string>
#include <string_view>

// The paths that fuzzing drives, each given one input and answering what went wrong: an empty text when
// every invariant held. Shared by the libFuzzer harnesses and the corpus replay test, so that a finding
// stays a test with any compiler.
class FuzzEntries
{
public:
    // Whole-file and fragment check. A file that passes loads in Branwick's reader, has items where the
    // browser looks for them, is accepted by plister's own reading and reads the same in Qt's independent
    // XML reader; a fragment that passes makes a new file that passes.
    static std::string macroCheck(std::string_view data);
    // A dropped text: payload, fragment check, append to a copy of a sample file and creation of a new
    // file in folder. A write that succeeds leaves a file that passes the check with one more item; a
    // refused one leaves the file as it was.
    static std::string drop(std::string_view data, const std::string& folder);
    // A plister command, "WORDS\nPATHS\nFILE TEXT" (words and paths split by tabs, each path taken with
    // the file), run on the file text in folder. plister must not write when it fails, and every file it
    // writes must pass the check.
    static std::string plisterCommand(std::string_view data, const std::string& folder);
};
