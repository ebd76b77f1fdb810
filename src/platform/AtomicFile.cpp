#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

AtomicFile::Result failure(const std::string& what, const std::string& path, int error)
{
    return {false, what + " " + path + ": " + std::strerror(error), error};
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Temporary files are named ".<name>.branwick-tmp.<pid>.<6 letters or digits>": the writer's process id
// tells a leftover of a killed run from the file of a run still in progress.
const char* const tempMarker = ".branwick-tmp.";
constexpr std::size_t randomLength = 6; // the XXXXXX of mkstemp

bool isAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The process id in entry when it is a temporary file of prefix (".<name>.branwick-tmp."), else 0.
pid_t writerOf(const std::string& entry, const std::string& prefix)
{
    if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0)
        return 0;
    std::size_t i = prefix.size();
    if (entry[i] < '1' || entry[i] > '9')
        return 0;
    long long pid = 0;
    for (; i < entry.size() && entry[i] >= '0' && entry[i] <= '9'; ++i) {
        pid = pid * 10 + (entry[i] - '0');
        if (pid > 0x7fffffff)
            return 0;
    }
    if (i >= entry.size() || entry[i] != '.' || entry.size() - i - 1 != randomLength)
        return 0;
    for (++i; i < entry.size(); ++i) {
        if (!isAlnum(entry[i]))
            return 0;
    }
    return static_cast<pid_t>(pid);
}

// Removes the temporary files of base in folder whose writing process no longer exists. A process of
// another user answers EPERM and counts as alive, as does a process id that was reused meanwhile.
void removeLeftovers(const std::string& folder, const std::string& base)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const std::string prefix = "." + base + tempMarker;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const pid_t writer = writerOf(name, prefix);
        if (writer == 0 || ::kill(writer, 0) == 0 || errno != ESRCH)
            continue;
        const std::string path = folder + "/" + name;
        struct stat info {
        };
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

bool writeFully(int fd, const std::string& data)
{
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Writes data to a new temporary file beside path, flushed and with path's mode bits, ready to be renamed
// over it; temp receives its name.
AtomicFile::Result prepare(const std::string& path, const std::string& data, std::string& temp)
{
    // The new text goes to a temporary file beside the target, so that the final
    // rename stays on one file system and replaces the file in one step.
    // Replacing by rename needs only the folder's permission; a file the user may not write
    // must stay as it is, as it would with an ordinary write.
    if (::access(path.c_str(), W_OK) != 0 && errno != ENOENT)
        return failure("Cannot write", path, errno);
    const auto slash = path.rfind('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string folder = folderOf(path);
    removeLeftovers(folder, base);
    temp = folder + "/." + base + tempMarker + std::to_string(::getpid()) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return failure("Cannot create a temporary file beside", path, errno);

    mode_t mode = 0644;
    struct stat old {
    };
    if (::stat(path.c_str(), &old) == 0)
        mode = old.st_mode & 07777;
    else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    int error = 0;
    if (!writeFully(fd, data) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return failure("Cannot write", path, error);
    }
    return {true, {}};
}

} // namespace

AtomicFile::Result AtomicFile::write(const std::string& path, const std::string& data)
{
    return writeAll({{path, data}});
}

AtomicFile::Result AtomicFile::writeAll(const std::vector<std::pair<std::string, std::string>>& files)
{
    std::vector<std::string> temps;
    for (const auto& [path, data] : files) {
        std::string temp;
        if (auto prepared = prepare(path, data, temp); !prepared) {
            for (const std::string& written : temps)
                ::unlink(written.c_str());
            return prepared;
        }
        temps.push_back(temp);
    }
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string& path = files[i].first;
        if (::rename(temps[i].c_str(), path.c_str()) != 0) {
            const int error = errno;
            for (std::size_t j = i; j < temps.size(); ++j)
                ::unlink(temps[j].c_str());
            AtomicFile::Result result = failure("Cannot write", path, error);
            if (i > 0)
                result.error += " (" + std::to_string(i) + " other files already replaced)";
            return result;
        }
        if (std::find(folders.begin(), folders.end(), folderOf(path)) == folders.end())
            folders.push_back(folderOf(path));
    }
    // Make the renames themselves durable.
    for (const std::string& folder : folders) {
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return {true, {}};
}

AtomicFile::Result AtomicFile::read(const std::string& path, std::string& out)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failure("Cannot read", path, errno);
    out.clear();
    // Sized by the file, the text is read in place rather than grown and copied chunk by chunk.
    struct stat info {
    };
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        out.resize(size_t(info.st_size));
    size_t filled = 0;
    int error = 0;
    char more[4096]; // past the expected size: the end, or a file that grew
    for (;;) {
        const bool full = filled == out.size();
        const ssize_t n =
            full ? ::read(fd, more, sizeof more) : ::read(fd, out.data() + filled, out.size() - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : 0;
            break;
        }
        if (full)
            out.append(more, size_t(n));
        filled += size_t(n);
    }
    out.resize(filled); // a file that shrank since fstat
    ::close(fd);
    if (error != 0)
        return failure("Cannot read", path, error);
    return {true, {}};
}
