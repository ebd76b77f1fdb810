// plister's peak memory on one edit of a large macro file, beside the checked floor (one process that parses,
// changes, checks and writes: delete_floor --checked), each as the ratio to the file's size. The file is a
// generated 10,000-item macro file of about 3 MB; every run removes its first macro from a fresh copy.
//
//   plister_memory [RUNS]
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

// 10,000 macros: 100 submenus of 100 macros with LaTeX-like contents, in the system's layout.
std::string generatedMacros()
{
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n\t<key>name"
        "</key>\n\t<string>ROOT</string>\n\t<key>submenu</key>\n\t<array>\n";
    for (int a = 0; a < 100; ++a) {
        text += "\t\t<dict>\n\t\t\t<key>name</key>\n\t\t\t<string>Topic " + std::to_string(a) +
                "</string>\n\t\t\t<key>submenu</key>\n\t\t\t<array>\n";
        for (int b = 0; b < 100; ++b) {
            const std::string n = std::to_string(a * 100 + b);
            text += "\t\t\t\t<dict>\n\t\t\t\t\t<key>content</key>\n\t\t\t\t\t<string>\\begin{environment" +
                    n + "}\n\t#SEL#\n\\end{environment" + n +
                    "}\n% inserts the environment with its label \\label{env:" + n +
                    "}</string>\n\t\t\t\t\t<key>name</key>\n\t\t\t\t\t<string>Environment " + n +
                    "</string>\n\t\t\t\t</dict>\n";
        }
        text += "\t\t\t</array>\n\t\t</dict>\n";
    }
    return text + "\t</array>\n</dict>\n</plist>\n";
}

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
    const std::string text = generatedMacros();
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
