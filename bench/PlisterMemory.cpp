// plister's peak memory on one edit of a large macro file, beside the checked floor (one process that parses,
// changes, checks and writes: delete_floor --checked), each as the ratio to the file's size. The file is a
// generated 10,000-item macro file of about 3 MB; every run removes its first macro from a fresh copy.
//
//   plister_memory [RUNS]
#include "GeneratedMacros.h"
#include "SpawnedProcess.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// The least peak (KiB) of runs runs of command on a fresh copy of text at file, each measured by peak_memory.
long leastPeak(std::vector<std::string> command, const std::string& file, const std::string& text, int runs)
{
    const std::string report = file + ".peak";
    command.insert(command.begin(), {BRANWICK_PEAK_MEMORY, report});
    long least = -1;
    for (int i = 0; i < runs; ++i) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        long peak = -1;
        if (SpawnedProcess::run(command) != 0 || !(std::ifstream(report) >> peak))
            return -1;
        least = least < 0 ? peak : std::min(least, peak);
    }
    return least;
}

} // namespace

int main(int argc, char* argv[])
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    const fs::path scratch = fs::path(BRANWICK_BENCH_SCRATCH) / "memory";
    fs::create_directories(scratch);
    const std::string file = (scratch / "Macros_Large.plist").string();
    const std::string text = GeneratedMacros::text(false);
    const double fileKiB = double(text.size()) / 1024;
    const long tool =
        leastPeak({BRANWICK_PLISTER_TOOL, "remove", file, "/submenu/0/submenu/0"}, file, text, runs);
    const long floor =
        leastPeak({BRANWICK_DELETE_FLOOR, "--checked", file, "/submenu/0/submenu/0"}, file, text, runs);
    const long idle = leastPeak({BRANWICK_DO_NOTHING}, file, text, runs);
    if (tool < 0 || floor < 0 || idle < 0) {
        std::fprintf(stderr, "plister_memory: a run failed\n");
        return 1;
    }
    std::printf("file %.0f KiB; least peak resident memory of %d runs\n", fileKiB, runs);
    std::printf("%-22s %8ld KiB %6.2f x file\n", "plister remove", tool, tool / fileKiB);
    std::printf("%-22s %8ld KiB %6.2f x file\n", "checked floor", floor, floor / fileKiB);
    std::printf("%-22s %8ld KiB\n", "a process doing nothing", idle);
    std::printf("plister / floor: %.2f\n", double(tool) / double(floor));
    return 0;
}
