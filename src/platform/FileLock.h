#pragma once

#include <sys/types.h>

#include <string>

// An exclusive advisory lock (flock) on a file for a whole read-change-write, held through a read-only
// descriptor of the file itself: no lock file appears beside it, and the system releases the lock when the
// holder dies. A file that does not exist is locked through its folder. Every writer of macro files in
// Branwick, plister included, takes this lock before it reads the file it will replace. The descriptor is
// closed on exec; a forked child that does not exec shares the lock until it closes its copy.
class FileLock
{
public:
    struct Result {
        bool ok = false;
        std::string error; // readable description when !ok
        int code = 0;      // the system's errno value when !ok; EWOULDBLOCK on a time-out
        explicit operator bool() const { return ok; }
    };

    static constexpr int defaultTimeoutMs = 5000;

    FileLock() = default;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    // Releases the lock.
    ~FileLock();

    // Waits up to timeoutMs for the lock of path (released first if one is held); on success the lock is
    // on the file path names now, or on its folder when no such file exists.
    Result acquire(const std::string& path, int timeoutMs = defaultTimeoutMs);
    // Gives the lock up; nothing when none is held.
    void release();

    // Whether a lock is held.
    bool held() const { return m_fd >= 0; }
    // Whether the held lock is the folder's, the file having been missing.
    bool onFolder() const { return m_onFolder; }
    // The read-only descriptor the lock is held through (of the file, or of its folder); -1 when none.
    int descriptor() const { return m_fd; }
    // The locked file's device and inode (its folder's when onFolder).
    dev_t device() const { return m_device; }
    ino_t inode() const { return m_inode; }

private:
    int m_fd = -1;
    bool m_onFolder = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};
