#pragma once

#include <atomic>
#include <string>
#include <thread>

// Another program that takes no lock and, every few milliseconds, replaces a file by a copy of its own bytes
// (a sync tool, an editor saving unchanged text): a new file under the same name, in one rename-like step.
// It exchanges its copy in and, should the file have been replaced between its read and the exchange,
// exchanges the two back at once, so that it does not lose a writer's change of its own doing.
class OutsideReplacer
{
public:
    // Starts replacing the file at path every intervalMs milliseconds, on a thread of its own.
    OutsideReplacer(std::string path, int intervalMs);
    // Stops, as stop does.
    ~OutsideReplacer();

    // Stops replacing and waits for the thread; the number of replacements made.
    int stop();

private:
    // One replacement; whether it was made.
    bool replaceOnce() const;

    const std::string m_path;
    const int m_intervalMs;
    std::atomic<bool> m_stopping{false};
    int m_replaced = 0;
    std::thread m_thread;
};
