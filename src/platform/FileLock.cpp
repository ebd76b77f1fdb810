/*
 * Takes an exclusive flock on the folder that holds a file, polls until a deadline, and records
 * the folder's device and inode for covers. acquire opens the folder and tries a non-blocking lock
 * every few milliseconds. Once it has the lock, it checks that the path still leads to the folder
 * it locked, and starts over on the folder found there if it does not. release closes the
 * descriptor, which gives the lock up. A move hands the descriptor over, so only one object ever
 * closes it.
 */
#include "platform/FileLock.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace
{

using Clock = std::chrono::steady_clock;

// Short enough that a waiting writer follows soon after the holder, long enough not to spin.
constexpr std::chrono::milliseconds pollInterval{3};

// The folder whose entry a write of path replaces: that of the file a symbolic link names.
std::string lockedFolderOf(const std::string& path)
{
    // realpath fails for a file that does not exist yet; the path is then split as written, so the
    // folder is taken from the path's text.
    std::string target = path;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    const auto slash = target.rfind('/');
    // A bare name such as "a.plist" locks "."; "/a.plist" locks "/".
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : target.substr(0, slash);
}

FileLock::Result failure(const std::string& text, int code)
{
    return {false, text, code};
}

FileLock::Result cannotLock(const std::string& path, int error)
{
    return failure("Cannot lock " + path + ": " + std::strerror(error), error);
}

FileLock::Result timedOut(const std::string& path)
{
    // EWOULDBLOCK as the code lets callers tell a time-out from other failures.
    return failure(path + " is being changed by another program; nothing was written. Try again in a moment.",
                   EWOULDBLOCK);
}

} // namespace

FileLock::FileLock(FileLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_device(other.m_device), m_inode(other.m_inode)
{
}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        // The lock this object holds is given up before the other's is taken. The self-move guard
        // matters, because release would otherwise close the very descriptor being moved.
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_device = other.m_device;
        m_inode = other.m_inode;
    }
    return *this;
}

FileLock::~FileLock()
{
    release();
}

void FileLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the last descriptor of the open folder gives the lock up
    m_fd = -1;
    m_device = 0;
    m_inode = 0;
}

bool FileLock::covers(const std::string& path) const
{
    struct stat info {
    };
    // The folder is worked out again on each call, so another file of the same folder, or a link
    // into it, gives true; false whenever nothing is held.
    return held() && ::stat(lockedFolderOf(path).c_str(), &info) == 0 && info.st_dev == m_device &&
           info.st_ino == m_inode;
}

FileLock::Result FileLock::acquire(const std::string& path, int timeoutMs)
{
    release();
    // With a timeout of 0 the lock is still tried once: the deadline is checked only after a
    // failed attempt.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Recomputed on each round, because the folder the path leads to may have been renamed or
        // replaced while this call waited.
        const std::string folder = lockedFolderOf(path);
        // O_DIRECTORY makes a non-folder fail here, and that failure is reported through
        // cannotLock.
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return cannotLock(path, errno);
        for (;;) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                break;
            const int error = errno;
            // A signal interruption retries at once without sleeping.
            if (error == EINTR)
                continue;
            if (error != EWOULDBLOCK) {
                ::close(fd);
                return cannotLock(path, error);
            }
            if (Clock::now() >= deadline) {
                ::close(fd);
                return timedOut(path);
            }
            std::this_thread::sleep_for(pollInterval);
        }
        // A folder moved away while we waited guards nothing of path any more: the one there now is locked.
        struct stat held {
        };
        struct stat now {
        };
        if (::fstat(fd, &held) != 0) {
            const int error = errno;
            ::close(fd);
            return cannotLock(path, error);
        }
        // When the path now leads to a different folder than the one locked, the descriptor is
        // closed and the loop locks the new folder, until the deadline.
        if (::stat(lockedFolderOf(path).c_str(), &now) == 0 && now.st_dev == held.st_dev &&
            now.st_ino == held.st_ino) {
            m_fd = fd;
            m_device = held.st_dev;
            m_inode = held.st_ino;
            // The descriptor stays open; the lock lasts until release, a move-assignment or the
            // destructor.
            return {true, {}, 0};
        }
        ::close(fd);
        // After a mismatch the next round starts at once, without sleeping.
        if (Clock::now() >= deadline)
            return timedOut(path);
    }
}
