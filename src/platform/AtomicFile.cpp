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

// A file's state before writeAll replaced it, for putting it back.
struct Original {
    bool existed = false;
    std::string copy; // temporary file holding its bytes, renamed back over it
};

// Copies the present bytes of path to a flushed temporary file beside it.
AtomicFile::Result keepOriginal(const std::string& path, Original& original)
{
    std::string bytes;
    if (auto read = AtomicFile::read(path, bytes); !read) {
        if (read.code == ENOENT)
            return {true, {}};
        return read;
    }
    original.existed = true;
    return prepare(path, bytes, original.copy);
}

void unlinkAll(const std::vector<std::string>& temps, std::size_t from = 0)
{
    for (std::size_t i = from; i < temps.size(); ++i) {
        if (!temps[i].empty())
            ::unlink(temps[i].c_str());
    }
}

std::vector<std::string> copiesOf(const std::vector<Original>& originals)
{
    std::vector<std::string> copies;
    for (const Original& original : originals)
        copies.push_back(original.copy);
    return copies;
}

std::vector<std::string> foldersOf(const std::vector<std::pair<std::string, std::string>>& files,
                                   std::size_t count)
{
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < count; ++i) {
        if (std::find(folders.begin(), folders.end(), folderOf(files[i].first)) == folders.end())
            folders.push_back(folderOf(files[i].first));
    }
    return folders;
}

// After the rename of file failed: puts the files before it back as they were; a readable note of any
// that could not be.
std::string putBack(const std::vector<std::pair<std::string, std::string>>& files, std::size_t failed,
                    const std::vector<Original>& originals, const AtomicFile::Steps& steps)
{
    std::string notPutBack;
    for (std::size_t j = 0; j < failed; ++j) {
        const std::string& path = files[j].first;
        const int error = originals[j].existed ? steps.rename(originals[j].copy, path)
                                               : (::unlink(path.c_str()) == 0 ? 0 : errno);
        if (error != 0)
            notPutBack +=
                "; " + path + " keeps its new content (cannot put it back: " + std::strerror(error) + ")";
    }
    for (const std::string& folder : foldersOf(files, failed))
        steps.syncFolder(folder);
    return notPutBack;
}

} // namespace

AtomicFile::Steps AtomicFile::systemSteps()
{
    Steps steps;
    steps.rename = [](const std::string& from, const std::string& to) {
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    };
    steps.syncFolder = [](const std::string& folder) {
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0)
            return errno;
        const int error = ::fsync(dir) == 0 ? 0 : errno;
        ::close(dir);
        return error;
    };
    return steps;
}

AtomicFile::Result AtomicFile::write(const std::string& path, const std::string& data)
{
    return writeAll({{path, data}});
}

AtomicFile::Result AtomicFile::writeAll(const std::vector<std::pair<std::string, std::string>>& files,
                                        const Steps& steps)
{
    std::vector<std::string> temps(files.size());
    std::vector<Original> originals(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto prepared = prepare(files[i].first, files[i].second, temps[i]);
        // The last file is never put back: nothing is renamed after it.
        if (prepared && i + 1 < files.size())
            prepared = keepOriginal(files[i].first, originals[i]);
        if (!prepared) {
            unlinkAll(temps);
            unlinkAll(copiesOf(originals));
            return prepared;
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string& path = files[i].first;
        if (const int error = steps.rename(temps[i], path); error != 0) {
            unlinkAll(temps, i);
            std::string notPutBack = putBack(files, i, originals, steps);
            unlinkAll(copiesOf(originals));
            AtomicFile::Result result = failure("Cannot write", path, error);
            if (i > 0 && notPutBack.empty())
                result.error += " (the " + std::to_string(i) + " files replaced before it were put back)";
            result.error += notPutBack;
            return result;
        }
    }
    unlinkAll(copiesOf(originals));
    // The renames themselves must reach the disk; a file system that cannot flush a folder at all (EINVAL)
    // offers nothing more to wait for.
    for (const std::string& folder : foldersOf(files, files.size())) {
        const int error = steps.syncFolder(folder);
        if (error != 0 && error != EINVAL) {
            return {false,
                    "the new content of " + (files.size() == 1 ? files[0].first : "the files in " + folder) +
                        " is in place, but the system could not flush its folder (" + std::strerror(error) +
                        "), so it may not survive a crash",
                    error};
        }
    }
    return {true, {}};
}

AtomicFile::Result AtomicFile::read(const std::string& path, std::string& out)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failure("Cannot read", path, errno);
    auto result = readOpen(fd, path, out);
    ::close(fd);
    return result;
}

AtomicFile::Result AtomicFile::readOpen(int fd, const std::string& path, std::string& out)
{
    out.clear();
    ::lseek(fd, 0, SEEK_SET); // a pipe has no start to go back to and is read from where it stands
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
    if (error != 0)
        return failure("Cannot read", path, error);
    return {true, {}};
}
