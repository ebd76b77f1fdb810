// Branwick's start against a hello-world Qt Widgets window, as whole processes on one X display (run it under
// xvfb-run): rounds of one start of each, in an order that turns every round, on a home with TeXShop's own
// LaTeX macro file and on one with a generated 10,000-item file. Prints the medians of the time to the window
// shown and to settled, and the ratios to the hello window's.
//
//   start_compare [ROUNDS]
#include "GeneratedMacros.h"
#include "WindowStart.h"

#include <X11/Xlib.h>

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

constexpr int quietMs = 400;

// A home as Branwick finds it on a Mac with TeXShop: the installed file, TeXShop's bundle file, its New
// folder and plister in place (so that start-up asks nothing).
bool layOutHome(const fs::path& home, const std::string& installed)
{
    const fs::path bundle = home / "Applications/TeX/TeXShop.app/Contents/Resources/TeXShop/Macros";
    const fs::path support = home / "Library/Application Support/Branwick";
    std::error_code error;
    for (const fs::path& folder : {home / "Library/TeXShop/Macros", bundle,
                                   home / "Library/TeXShop/New/Macros", home / "Documents", support})
        fs::create_directories(folder, error);
    std::ofstream(home / "Library/TeXShop/Macros/Macros_latex.plist", std::ios::binary) << installed;
    fs::copy_file(BRANWICK_FIXTURES_DIR "/Macros_Latex.plist", bundle / "Macros_latex.plist",
                  fs::copy_options::overwrite_existing, error);
    fs::copy_file(BRANWICK_PLISTER_TOOL, support / "plister", fs::copy_options::overwrite_existing, error);
    return !error;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Runs {
    const char* label;
    std::vector<std::string> command;
    std::string home;
    std::vector<double> shown;
    std::vector<double> settled;
};

} // namespace

int main(int argc, char* argv[])
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "start_compare: no X display (run it under xvfb-run)\n");
        return 2;
    }
    std::ifstream latex(BRANWICK_FIXTURES_DIR "/Macros_Latex.plist", std::ios::binary);
    if (!latex) {
        std::fprintf(stderr, "start_compare: TeXShop's Macros_Latex.plist is not in %s\n",
                     BRANWICK_FIXTURES_DIR);
        return 2;
    }
    const std::string latexText((std::istreambuf_iterator<char>(latex)), std::istreambuf_iterator<char>());
    const fs::path scratch = fs::path(BRANWICK_BENCH_SCRATCH) / "start";
    fs::remove_all(scratch);
    if (!layOutHome(scratch / "texshop", latexText) ||
        !layOutHome(scratch / "large", GeneratedMacros::text(true))) {
        std::fprintf(stderr, "start_compare: cannot lay out the homes in %s\n", scratch.c_str());
        return 2;
    }

    std::vector<Runs> runs = {
        {"hello window", {BRANWICK_HELLO_WINDOW}, (scratch / "texshop").string(), {}, {}},
        {"Branwick, TeXShop's files", {BRANWICK_PROGRAM}, (scratch / "texshop").string(), {}, {}},
        {"Branwick, 10,000 items", {BRANWICK_PROGRAM}, (scratch / "large").string(), {}, {}},
    };
    WindowStart start(display);
    for (int round = 0; round < rounds; ++round) {
        // Interleaved, each program first in turn, so that drifts of the machine fall on all alike.
        for (size_t i = 0; i < runs.size(); ++i) {
            Runs& run = runs[(i + size_t(round)) % runs.size()];
            const WindowStart::Timing timing = start.measure(run.command, run.home, quietMs);
            if (timing.shownMs < 0 || timing.settledMs < 0) {
                std::fprintf(stderr, "start_compare: %s showed no window or never settled\n", run.label);
                return 1;
            }
            run.shown.push_back(timing.shownMs);
            run.settled.push_back(timing.settledMs);
        }
    }
    XCloseDisplay(display);

    const double helloShown = median(runs[0].shown);
    const double helloSettled = median(runs[0].settled);
    std::printf("%d rounds; medians in ms, ratio to the hello window\n", rounds);
    std::printf("%-28s %10s %7s %10s %7s\n", "", "shown", "ratio", "settled", "ratio");
    for (const Runs& run : runs) {
        const double shown = median(run.shown);
        const double settled = median(run.settled);
        std::printf("%-28s %10.1f %7.2f %10.1f %7.2f\n", run.label, shown, shown / helloShown, settled,
                    settled / helloSettled);
    }
    return 0;
}
