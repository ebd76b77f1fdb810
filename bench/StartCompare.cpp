// Branwick's start against its own floor, the same main window built and shown with no file read
// (empty_window), and against a hello-world Qt Widgets window, as whole processes on one X display (run it
// under xvfb-run). Rounds of one start of each, in an order that turns every round: Branwick on a home with
// TeXShop's own LaTeX macro file and on one with a generated 10,000-item file, each with the backup holding
// the installed file already (a start that writes nothing), and once more with a backup that differs, so that
// the start checks the file and writes the backup. Prints medians of the time to the window shown, to
// settled, the processor time used until settled and the peak resident memory; the ratios are the medians of
// each round's ratio to the floor's start in the same round, and the memory above the floor's is given per
// byte of the macro files read.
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
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

constexpr int quietMs = 400;

const char* const installedFile = "Library/TeXShop/Macros/Macros_latex.plist";
const char* const backupFile = "Library/TeXShop/Macros/Macros_latex_orig.plist";

// A home as Branwick finds it on a Mac with TeXShop: the installed file and its backup holding the same
// bytes, TeXShop's bundle file, its New folder and plister in place (so that start-up asks nothing).
bool layOutHome(const fs::path& home, const std::string& installed)
{
    const fs::path bundle = home / "Applications/TeX/TeXShop.app/Contents/Resources/TeXShop/Macros";
    const fs::path support = home / "Library/Application Support/Branwick";
    std::error_code error;
    for (const fs::path& folder : {home / "Library/TeXShop/Macros", bundle,
                                   home / "Library/TeXShop/New/Macros", home / "Documents", support})
        fs::create_directories(folder, error);
    std::ofstream(home / installedFile, std::ios::binary) << installed;
    std::ofstream(home / backupFile, std::ios::binary) << installed;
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
    double fileBytes;             // the bytes of the macro files it reads
    std::function<void()> before; // what each start finds changed, or none
    std::vector<WindowStart::Timing> timings;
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
    const std::string largeText = GeneratedMacros::text(true);
    const fs::path scratch = fs::path(BRANWICK_BENCH_SCRATCH) / "start";
    fs::remove_all(scratch);
    std::error_code error;
    fs::create_directories(scratch / "empty", error);
    if (error || !layOutHome(scratch / "texshop", latexText) || !layOutHome(scratch / "large", largeText) ||
        !layOutHome(scratch / "stale", largeText)) {
        std::fprintf(stderr, "start_compare: cannot lay out the homes in %s\n", scratch.c_str());
        return 2;
    }
    const fs::path staleBackup = scratch / "stale" / backupFile;

    const double latexBytes = double(latexText.size());
    const double largeBytes = double(largeText.size());
    std::vector<Runs> runs = {
        {"empty window (floor)", {BRANWICK_EMPTY_WINDOW}, (scratch / "empty").string(), 0, {}, {}},
        {"hello window", {BRANWICK_HELLO_WINDOW}, (scratch / "empty").string(), 0, {}, {}},
        {"TeXShop's files", {BRANWICK_PROGRAM}, (scratch / "texshop").string(), 2 * latexBytes, {}, {}},
        {"10,000 items", {BRANWICK_PROGRAM}, (scratch / "large").string(), largeBytes + latexBytes, {}, {}},
        {"10,000 items, backup differs",
         {BRANWICK_PROGRAM},
         (scratch / "stale").string(),
         largeBytes + latexBytes,
         [&staleBackup] { std::ofstream(staleBackup, std::ios::binary | std::ios::trunc) << "stale"; },
         {}},
    };
    WindowStart start(display);
    for (int round = 0; round < rounds; ++round) {
        // Interleaved, each program first in turn, so that drifts of the machine fall on all alike.
        for (size_t i = 0; i < runs.size(); ++i) {
            Runs& run = runs[(i + size_t(round)) % runs.size()];
            if (run.before)
                run.before();
            const WindowStart::Timing timing = start.measure(run.command, run.home, quietMs);
            if (timing.shownMs < 0 || timing.settledMs < 0) {
                std::fprintf(stderr, "start_compare: %s showed no window or never settled\n", run.label);
                return 1;
            }
            run.timings.push_back(timing);
        }
    }
    XCloseDisplay(display);

    const Runs& floor = runs[0];
    const auto column = [](const Runs& run, const std::function<double(const WindowStart::Timing&)>& of) {
        std::vector<double> values;
        for (const WindowStart::Timing& timing : run.timings)
            values.push_back(of(timing));
        return values;
    };
    // The median of the rounds' ratios of run to the floor.
    const auto ratio = [&](const Runs& run, const std::function<double(const WindowStart::Timing&)>& of) {
        std::vector<double> ratios;
        for (size_t r = 0; r < run.timings.size(); ++r)
            ratios.push_back(of(run.timings[r]) / of(floor.timings[r]));
        return median(ratios);
    };
    const auto shown = [](const WindowStart::Timing& t) { return t.shownMs; };
    const auto settled = [](const WindowStart::Timing& t) { return t.settledMs; };
    const auto cpu = [](const WindowStart::Timing& t) { return t.cpuMs; };
    const auto peak = [](const WindowStart::Timing& t) { return double(t.peakKiB); };
    const double floorPeak = median(column(floor, peak));

    std::printf(
        "%d rounds; medians in ms (memory in MiB); ratios: median of each round's ratio to the floor\n",
        rounds);
    std::printf("%-30s %8s %6s %8s %6s %8s %6s %8s %10s\n", "", "shown", "ratio", "settled", "ratio", "cpu",
                "ratio", "peak", "above/byte");
    for (const Runs& run : runs) {
        const double peakKiB = median(column(run, peak));
        std::printf("%-30s %8.1f %6.2f %8.1f %6.2f %8.1f %6.2f %8.1f", run.label, median(column(run, shown)),
                    ratio(run, shown), median(column(run, settled)), ratio(run, settled),
                    median(column(run, cpu)), ratio(run, cpu), peakKiB / 1024);
        if (run.fileBytes > 0)
            std::printf(" %10.2f", (peakKiB - floorPeak) * 1024 / run.fileBytes);
        std::printf("\n");
    }
    return 0;
}
