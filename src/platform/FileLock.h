#pragma once

#include <sys/types.h>

#include <string>

// An exclusive advisory lock (flock) for a whole read-change-write of a file, held on the folder the file is
// in (symbolic links followed): a program that replaces the file by a rename cannot swap the lock out with
// it, so two writers that take it never overlap. No lock file appears, and the system releases the lock when
// the holder dies. Every file of a folder shares its lock; one process takes a folder's lock once (see
// covers). Every writer of macro files in Branwick, plister included, takes this lock before it reads the
// file it will replace. The descriptor is closed on exec; a forked child that does not exec shares the lock
// until it closes its copy.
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

    // Waits up to timeoutMs for the lock of the file at path (released first if one is held), whether or not
    // the file exists; path's folder must.
    Result acquire(const std::string& path, int timeoutMs = defaultTimeoutMs);
    // Gives the lock up; nothing when none is held.
    void release();

    // Whether a lock is held.
    bool held() const { return m_fd >= 0; }
    // Whether the held lock is also the lock of the file at path (a file of the same folder).
    bool covers(const std::string& path) const;

private:
    int m_fd = -1;
    dev_t m_device = 0; // the locked folder's
    ino_t m_inode = 0;
};
