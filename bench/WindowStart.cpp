/*
 * Launches a program with its own HOME and the xcb Qt platform, then watches the X root window for
 * the first managed top-level window to time when it is shown. After that it polls the summed
 * scheduler run time of all the process's threads every 2 ms from /proc. The last moment that
 * total changed, once it has stayed unchanged for quietMs, is when it settled. Peak resident
 * memory is read from /proc before the process is terminated and reaped. The constructor
 * subscribes the connection to root-window events, which measure depends on.
 */
#include "WindowStart.h"

#include <X11/Xlib.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

extern char** environ;

namespace
{

double nowMs()
{
    // Only differences of these readings are used, so the steady clock's epoch does not matter,
    // and wall-clock changes cannot skew them.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Processor time of every thread of process pid, in nanoseconds (the scheduler's own count, not ticks).
long long cpuNs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (!folder)
        return -1;
    long long total = 0;
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        // The first schedstat field is the thread's run time in nanoseconds; a thread that exits
        // after being listed just adds nothing.
        std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
        long long ns = 0;
        if (stat >> ns)
            total += ns;
    }
    closedir(folder);
    return total;
}

// The peak resident memory of process pid in KiB (VmHWM: its own, from its exec on), or -1.
long peakKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string field;
    while (status >> field) {
        long kib = 0;
        if (field == "VmHWM:" && status >> kib)
            return kib;
    }
    return -1;
}

} // namespace

WindowStart::WindowStart(Display* display) : m_display(display)
{
    // Structure events on the root report each mapping of a root child, that is, of every
    // top-level window.
    XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
    XSync(m_display, False);
}

bool WindowStart::waitForMap(double deadlineMs)
{
    while (nowMs() < deadlineMs) {
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            // Windows that bypass the window manager, such as popups, are skipped; only a managed
            // window counts as shown.
            if (event.type == MapNotify && !event.xmap.override_redirect)
                return true;
        }
        pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
        // Waits at most 5 ms for X data, so the deadline is rechecked at least that often.
        poll(&connection, 1, 5);
    }
    return false;
}

WindowStart::Timing WindowStart::measure(const std::vector<std::string>& command, const std::string& home,
                                         int quietMs)
{
    // Events of an earlier program are not this one's.
    XSync(m_display, True);
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        // Both variables are dropped here and set once below, so the child never sees two values.
        if (std::strncmp(*variable, "HOME=", 5) != 0 && std::strncmp(*variable, "QT_QPA_PLATFORM=", 16) != 0)
            environment.emplace_back(*variable);
    }
    environment.push_back("HOME=" + home);
    environment.push_back("QT_QPA_PLATFORM=xcb");
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (const std::string& arg : command)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);

    Timing timing;
    const double start = nowMs();
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return timing;
    if (waitForMap(start + 30000)) {
        timing.shownMs = nowMs() - start;
        long long used = cpuNs(pid);
        double lastUse = nowMs();
        // With quietMs 400, a total that last changes 850 ms after the spawn ends the loop near
        // 1250 ms and gives settled 850.
        while (used >= 0 && nowMs() - lastUse < quietMs && nowMs() - start < 60000) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const long long now = cpuNs(pid);
            if (now != used) {
                used = now;
                lastUse = nowMs();
            }
        }
        // Hitting the 60 s cap or losing /proc leaves settledMs and cpuMs at -1.
        if (used >= 0 && nowMs() - lastUse >= quietMs) {
            timing.settledMs = lastUse - start;
            timing.cpuMs = double(used) / 1e6;
        }
        timing.peakKiB = peakKiB(pid);
    }
    // Sent whether or not a window came; waitpid then reaps the child, so none outlives the
    // measurement.
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return timing;
}
