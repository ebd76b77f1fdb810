// A libFuzzer harness around one of FuzzEntries' paths, chosen with BRANWICK_FUZZ_ENTRY (MacroCheck, Drop
// or Plister). A broken invariant aborts with its description, so that libFuzzer keeps the input.
#include "FuzzEntries.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace
{

enum class Entry { MacroCheck, Drop, Plister };

// The folder for the files a path writes: BRANWICK_FUZZ_SCRATCH (scripts/fuzz.sh puts one on a memory file
// system, since atomic writes flush every file), or a private one removed at exit.
const std::string& scratchFolder()
{
    static const std::string folder = [] {
        if (const char* given = std::getenv("BRANWICK_FUZZ_SCRATCH"))
            return std::string(given);
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp ? tmp : "/tmp") + "/branwick-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        static const std::string made = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return pattern;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string problem;
    switch (Entry::BRANWICK_FUZZ_ENTRY) {
    case Entry::MacroCheck:
        problem = FuzzEntries::macroCheck(input);
        break;
    case Entry::Drop:
        problem = FuzzEntries::drop(input, scratchFolder());
        break;
    case Entry::Plister:
        problem = FuzzEntries::plisterCommand(input, scratchFolder());
        break;
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "Invariant broken: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
