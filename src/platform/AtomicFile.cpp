#include "platform/AtomicFile.h"

#include "platform/Sha256.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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

std::vector<std::string> foldersOf(const std::vector<AtomicFile::Replacement>& files, std::size_t count)
{
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < count; ++i) {
        if (std::find(folders.begin(), folders.end(), folderOf(files[i].path)) == folders.end())
            folders.push_back(folderOf(files[i].path));
    }
    return folders;
}

// How a temporary file took its file's place, which tells how to undo it.
enum class Placed {
    Renamed,   // renamed over the file (or where none was): its Original puts it back
    Created,   // renamed where no file was, refusing one: removing it undoes it
    Exchanged, // swapped with the file, which now has the temporary name: swapping again undoes it
};

bool cannotSwap(int error)
{
    return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

AtomicFile::Result changedSince(const std::string& path)
{
    AtomicFile::Result result{false, path + " was changed since it was read; nothing was written", 0};
    result.changed = true;
    return result;
}

// Whether the file at path has basis now; a file that cannot be read has none.
bool holds(const std::string& path, const AtomicFile::Basis& basis)
{
    std::string bytes;
    const AtomicFile::Result read = AtomicFile::read(path, bytes);
    if (!read)
        return !basis.exists && read.code == ENOENT;
    return basis.matches(bytes);
}

// Puts the flushed temp in the place of file; placed tells how, for putting it back. Where the file system
// can, the basis is compared with what the swap took out, so that no change made meanwhile by a program that
// takes no lock is overwritten; elsewhere it is compared just before a plain rename.
AtomicFile::Result place(const AtomicFile::Replacement& file, std::string& temp,
                         const AtomicFile::Steps& steps, Placed& placed)
{
    const std::string& path = file.path;
    placed = Placed::Renamed;
    int error = 0;
    if (file.basis && !file.basis->exists) {
        error = steps.renameNoReplace(temp, path);
        if (cannotSwap(error))
            error = holds(path, *file.basis) ? steps.rename(temp, path) : EEXIST;
        if (error == EEXIST)
            return changedSince(path);
        if (error == 0)
            placed = Placed::Created;
    } else if (file.basis) {
        error = steps.exchange(temp, path);
        if (error == 0) {
            placed = Placed::Exchanged;
            if (holds(temp, *file.basis))
                return {true, {}};
            // Another program's version came out: it goes back in place, untouched, and ours goes.
            if (const int back = steps.exchange(temp, path); back != 0) {
                AtomicFile::Result kept = failure("Cannot put back", path, back);
                kept.error += "; its other version is kept in " + temp;
                temp.clear();
                return kept;
            }
            return changedSince(path);
        }
        if (error == ENOENT)
            return changedSince(path);
        if (cannotSwap(error)) {
            if (!holds(path, *file.basis))
                return changedSince(path);
            error = steps.rename(temp, path);
        }
    } else {
        error = steps.rename(temp, path);
    }
    if (error != 0)
        return failure("Cannot write", path, error);
    return {true, {}};
}

// After file number failed could not be placed: puts the files before it back as they were; a readable note
// of any that could not be. A file that cannot be swapped back keeps its old bytes at the temporary name,
// which is then no longer one to remove.
std::string putBack(const std::vector<AtomicFile::Replacement>& files, std::size_t failed,
                    const std::vector<Original>& originals, std::vector<std::string>& temps,
                    const std::vector<Placed>& placed, const AtomicFile::Steps& steps)
{
    std::string notPutBack;
    for (std::size_t j = 0; j < failed; ++j) {
        const std::string& path = files[j].path;
        int error = 0;
        if (placed[j] == Placed::Exchanged)
            error = steps.exchange(temps[j], path);
        else if (placed[j] == Placed::Renamed && originals[j].existed)
            error = steps.rename(originals[j].copy, path);
        else
            error = ::unlink(path.c_str()) == 0 ? 0 : errno;
        if (error != 0) {
            notPutBack +=
                "; " + path + " keeps its new content (cannot put it back: " + std::strerror(error) + ")";
            if (placed[j] == Placed::Exchanged) {
                notPutBack += ", its earlier content is kept in " + temps[j];
                temps[j].clear();
            }
        }
    }
    // Best effort: the run fails anyway, and says so.
    for (const std::string& folder : foldersOf(files, failed))
        steps.syncFolder(folder);
    return notPutBack;
}

// renameat2(2) by its system call, which older C libraries do not wrap; renamex_np(2) on the Mac.
int renameWith(const std::string& from, const std::string& to, bool exchange)
{
#if defined(__APPLE__)
    return ::renamex_np(from.c_str(), to.c_str(), exchange ? RENAME_SWAP : RENAME_EXCL) == 0 ? 0 : errno;
#elif defined(SYS_renameat2)
    constexpr unsigned noReplaceFlag = 1u << 0; // RENAME_NOREPLACE
    constexpr unsigned exchangeFlag = 1u << 1;  // RENAME_EXCHANGE
    return ::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                     exchange ? exchangeFlag : noReplaceFlag) == 0
               ? 0
               : errno;
#else
    (void)from;
    (void)to;
    (void)exchange;
    return ENOSYS;
#endif
}

} // namespace

AtomicFile::Basis AtomicFile::Basis::of(const std::string& bytes)
{
    return {true, bytes.size(), Sha256::hex(bytes)};
}

bool AtomicFile::Basis::matches(const std::string& bytes) const
{
    return exists && bytes.size() == size && Sha256::hex(bytes) == sha256;
}

AtomicFile::Steps AtomicFile::systemSteps()
{
    Steps steps;
    steps.rename = [](const std::string& from, const std::string& to) {
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    };
    steps.exchange = [](const std::string& from, const std::string& to) {
        return renameWith(from, to, true);
    };
    steps.renameNoReplace = [](const std::string& from, const std::string& to) {
        return renameWith(from, to, false);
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

AtomicFile::Result AtomicFile::replace(const std::string& path, const std::string& data, const Basis& basis,
                                       const Steps& steps)
{
    return replaceAll({{path, data, basis}}, steps);
}

AtomicFile::Result AtomicFile::writeAll(const std::vector<std::pair<std::string, std::string>>& files,
                                        const Steps& steps)
{
    std::vector<Replacement> replacements;
    for (const auto& [path, data] : files)
        replacements.push_back({path, data, std::nullopt});
    return replaceAll(replacements, steps);
}

AtomicFile::Result AtomicFile::replaceAll(const std::vector<Replacement>& files, const Steps& steps)
{
    std::vector<std::string> temps(files.size());
    std::vector<Original> originals(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto prepared = prepare(files[i].path, files[i].data, temps[i]);
        // The last file is never put back: nothing is placed after it.
        if (prepared && i + 1 < files.size())
            prepared = keepOriginal(files[i].path, originals[i]);
        if (!prepared) {
            unlinkAll(temps);
            unlinkAll(copiesOf(originals));
            return prepared;
        }
    }
    if (steps.beforeSwap)
        steps.beforeSwap();
    std::vector<Placed> placed(files.size(), Placed::Renamed);
    for (std::size_t i = 0; i < files.size(); ++i) {
        Result result = place(files[i], temps[i], steps, placed[i]);
        if (result)
            continue;
        // Once the files swapped out are back, every temporary name left holds new bytes, or nothing.
        const std::string notPutBack = putBack(files, i, originals, temps, placed, steps);
        unlinkAll(temps);
        unlinkAll(copiesOf(originals));
        if (i > 0 && notPutBack.empty() && !result.changed)
            result.error += " (the " + std::to_string(i) + " files replaced before it were put back)";
        result.error += notPutBack;
        return result;
    }
    // The temporary names now hold the files swapped out, or nothing.
    unlinkAll(temps);
    unlinkAll(copiesOf(originals));
    // The renames themselves must reach the disk; a file system that cannot flush a folder at all (EINVAL)
    // offers nothing more to wait for.
    for (const std::string& folder : foldersOf(files, files.size())) {
        const int error = steps.syncFolder(folder);
        if (error != 0 && error != EINVAL) {
            return {false,
                    "the new content of " + (files.size() == 1 ? files[0].path : "the files in " + folder) +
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
