#pragma once

#include <string>
#include <vector>

typedef struct _XDisplay Display;

// Times one start of a windowed program from outside, on the X display it shows on: from the spawn to its
// first top-level window mapped ("shown") and to its last use of the processor before a quiet spell
// ("settled"), with the processor time it used up to then and its peak resident memory, then ends it.
class WindowStart
{
public:
    struct Timing {
        double shownMs = -1;   // -1 when no window came
        double settledMs = -1; // -1 when the program never went quiet
        double cpuMs = -1;     // processor time of all its threads when it settled
        long peakKiB = -1;     // its peak resident memory (VmHWM), from its own start only
    };

    // Watches the display's top-level windows (not owned; one program at a time shows there).
    explicit WindowStart(Display* display);

    // Starts command (program path first) with HOME set to home and its output discarded, times it and
    // ends it; quietMs is the spell without any processor time that counts as settled.
    Timing measure(const std::vector<std::string>& command, const std::string& home, int quietMs);

private:
    // Waits for a top-level window to be mapped until the steady clock reads deadlineMs; false on time-out.
    bool waitForMap(double deadlineMs);

    Display* m_display;
};
