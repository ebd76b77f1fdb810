#include "platform/FileLock.h"

#include <cerrno>
#include <chrono>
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

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

FileLock::Result failure(const std::string& text, int code)
{
    return {false, text, code};
}

FileLock::Result timedOut(const std::string& path)
{
    return failure(path + " is being changed by another program; nothing was written. Try again in a moment.",
                   EWOULDBLOCK);
}

// What a descriptor of path must still name once its lock is held.
enum class Check { Same, Changed, Failed };

Check stillNames(int fd, bool onFolder, const std::string& path, struct stat& held, int& error)
{
    struct stat now {
    };
    if (::fstat(fd, &held) != 0) {
        error = errno;
        return Check::Failed;
    }
    if (::stat(path.c_str(), &now) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return onFolder ? Check::Same : Check::Changed; // the file went away: its folder's turn
        error = errno;
        return Check::Failed;
    }
    if (onFolder) // the file appeared: its own lock is the one to hold
        return Check::Changed;
    return held.st_dev == now.st_dev && held.st_ino == now.st_ino ? Check::Same : Check::Changed;
}

} // namespace

FileLock::FileLock(FileLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_onFolder(other.m_onFolder), m_device(other.m_device),
      m_inode(other.m_inode)
{
}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_onFolder = other.m_onFolder;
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
        ::close(m_fd); // closing the last descriptor of the open file gives the lock up
    m_fd = -1;
    m_onFolder = false;
    m_device = 0;
    m_inode = 0;
}

FileLock::Result FileLock::acquire(const std::string& path, int timeoutMs)
{
    release();
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // A file replaced by rename while we waited is locked anew: the old lock guards an orphaned inode.
        bool onFolder = false;
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            onFolder = true;
            fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        }
        if (fd < 0)
            return failure("Cannot lock " + path + ": " + std::strerror(errno), errno);
        for (;;) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                break;
            const int error = errno;
            if (error == EINTR)
                continue;
            if (error != EWOULDBLOCK) {
                ::close(fd);
                return failure("Cannot lock " + path + ": " + std::strerror(error), error);
            }
            if (Clock::now() >= deadline) {
                ::close(fd);
                return timedOut(path);
            }
            std::this_thread::sleep_for(pollInterval);
        }
        int error = 0;
        struct stat info {
        };
        const Check check = stillNames(fd, onFolder, path, info, error);
        if (check == Check::Same) {
            m_fd = fd;
            m_onFolder = onFolder;
            m_device = info.st_dev;
            m_inode = info.st_ino;
            return {true, {}, 0};
        }
        ::close(fd);
        if (check == Check::Failed)
            return failure("Cannot lock " + path + ": " + std::strerror(error), error);
        if (Clock::now() >= deadline)
            return timedOut(path);
    }
}
