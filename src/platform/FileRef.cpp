/*
 * Wraps a path for file-system queries and changes made with POSIX calls on the path's native
 * encoding; failing changes record their errno value in m_lastError. name, parent and child are
 * worked out from the text, and child falls back to a case-insensitive match when no entry has the
 * exact name. Copies take the target folder's FileLock and write through AtomicFile::replace
 * against the target's present bytes, so a change made meanwhile by another program fails the copy
 * instead of being overwritten. Folder listings are read again and sorted on every call, and item
 * counts from 1.
 */
#include "platform/FileRef.h"

#include "platform/AtomicFile.h"
#include "platform/FileLock.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

std::string native(const QString& path)
{
    // encodeName gives the path in the local 8-bit file-name encoding that the POSIX calls expect.
    return QFile::encodeName(path).toStdString();
}

// Reads a folder's entry names as the file system stores them; errno value, 0 on success.
int readEntries(const QString& folder, std::vector<QByteArray>& names)
{
    // Cleared first, so a failure leaves no names behind.
    names.clear();
    DIR* dir = ::opendir(native(folder).c_str());
    if (!dir)
        return errno;
    // readdir returns null both at the end and on an error, and only errno tells them apart, so
    // errno is reset before every call.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
        errno = 0;
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0)
        return error;
    // Sorted bytewise so that entry order, and with it item's indices, stay the same between calls
    // whatever order readdir gives.
    std::sort(names.begin(), names.end());
    return 0;
}

// Characters that a shell takes literally everywhere in a word.
bool isShellSafe(QChar c)
{
    const char16_t u = c.unicode();
    // Non-ASCII code units pass through unescaped. In ASCII, only letters, digits and the
    // punctuation listed below pass, so a space, quote or "$" gets a backslash.
    if (u >= 0x80)
        return true;
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
        return true;
    return u == '/' || u == '.' || u == '_' || u == '-' || u == '+' || u == ',' || u == ':' || u == '@';
}

} // namespace

FileRef::FileRef(const QString& path) : m_path(path) {}

QString FileRef::name() const
{
    QString path = m_path;
    // Trailing slashes are dropped except for a lone "/": "a/b/" gives "b", "b" gives "b", and "/"
    // gives the empty text.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

FileRef FileRef::parent() const
{
    QString path = m_path;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // "/a/b" gives "/a", "/a" gives "/", "/" gives "/" itself, and a name with no slash gives a
    // null FileRef.
    if (slash < 0)
        return FileRef();
    return FileRef(slash == 0 ? QStringLiteral("/") : path.left(slash));
}

FileRef FileRef::child(const QString& name) const
{
    if (isNull())
        return FileRef();
    // Keeps a path that already ends in a slash from getting a second one: "/" and "x" give "/x".
    const QString base = m_path.endsWith(QLatin1Char('/')) ? m_path : m_path + QLatin1Char('/');
    const FileRef exact(base + name);
    struct stat info {
    };
    // lstat, so a link that names nothing still counts as an existing entry and is returned as
    // asked.
    if (::lstat(native(exact.m_path).c_str(), &info) == 0)
        return exact;

    // The Mac's file system finds "Macros_Latex.plist" when asked for "Macros_latex.plist"; do the
    // same where names are case-sensitive, as long as exactly one entry fits.
    std::vector<QByteArray> names;
    // When the folder cannot be listed, the path is kept exactly as asked.
    if (readEntries(m_path, names) != 0)
        return exact;
    QString found;
    int matches = 0;
    for (const QByteArray& entry : names) {
        const QString entryName = QFile::decodeName(entry);
        if (entryName.compare(name, Qt::CaseInsensitive) == 0) {
            found = entryName;
            ++matches;
        }
    }
    // When no entry fits, or several fit (asking for "A.PLIST" with both "A.plist" and "a.plist"
    // present), the path is kept exactly as asked.
    return matches == 1 ? FileRef(base + found) : exact;
}

bool FileRef::exists() const
{
    struct stat info {
    };
    // stat follows links, so a link that names nothing does not exist here even though child
    // returns it.
    return !isNull() && ::stat(native(m_path).c_str(), &info) == 0;
}

bool FileRef::isFolder() const
{
    struct stat info {
    };
    return !isNull() && ::stat(native(m_path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileRef::isWriteable() const
{
    return exists() && ::access(native(m_path).c_str(), W_OK) == 0;
}

bool FileRef::createAsFolder()
{
    // A null path gives ENOENT without any system call; the new folder's mode is 0777 narrowed by
    // the umask.
    m_lastError = isNull() ? ENOENT : 0;
    if (m_lastError == 0 && ::mkdir(native(m_path).c_str(), 0777) != 0)
        m_lastError = errno;
    return m_lastError == 0;
}

bool FileRef::remove()
{
    m_lastError = isNull() ? ENOENT : 0;
    // remove deletes a file or an empty folder.
    if (m_lastError == 0 && ::remove(native(m_path).c_str()) != 0)
        m_lastError = errno;
    return m_lastError == 0;
}

bool FileRef::holds(const std::string& bytes) const
{
    if (isNull())
        return false;
    const int fd = ::open(native(m_path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {
    };
    // The size check rejects a file of another length without reading it; anything but a regular
    // file never matches.
    bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && size_t(info.st_size) == bytes.size();
    char piece[64 * 1024];
    size_t compared = 0;
    while (same) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // The end, where it should be (a file that shrank meanwhile ends early), or a failed read.
            same = n == 0 && compared == bytes.size();
            break;
        }
        // The length test comes before memcmp, so a file that grew after fstat cannot be compared
        // past the end of bytes.
        same = size_t(n) <= bytes.size() - compared &&
               std::memcmp(piece, bytes.data() + compared, size_t(n)) == 0;
        compared += size_t(n);
    }
    ::close(fd);
    return same;
}

bool FileRef::copyTo(const FileRef& dest)
{
    std::string data;
    // A null or folder source is not read, and the overload below then refuses it with ENOENT or
    // EISDIR.
    if (!isNull() && !isFolder()) {
        if (const AtomicFile::Result read = AtomicFile::read(native(m_path), data); !read) {
            m_lastError = read.code;
            return false;
        }
    }
    // A null or folder source is refused there, as it was never read.
    return copyTo(dest, data);
}

bool FileRef::copyTo(const FileRef& dest, const std::string& bytes)
{
    // Either side being null gives ENOENT.
    if (isNull() || dest.isNull()) {
        m_lastError = ENOENT;
        return false;
    }
    const std::string from = native(m_path);
    const std::string to = native(dest.m_path);
    struct stat source {
    };
    if (::stat(from.c_str(), &source) != 0) {
        m_lastError = errno;
        return false;
    }
    if (S_ISDIR(source.st_mode)) {
        m_lastError = EISDIR;
        return false;
    }
    struct stat existing {
    };
    // Checked before locking; this decides whether the source's mode is applied afterwards.
    const bool replacing = ::stat(to.c_str(), &existing) == 0;

    // The copy holds the target's lock, like every other writer of macro files.
    FileLock lock;
    // A time-out leaves EWOULDBLOCK in m_lastError.
    if (const FileLock::Result locked = lock.acquire(to); !locked) {
        m_lastError = locked.code;
        return false;
    }
    // Only over what is there now: a change another program makes meanwhile is not lost to the copy.
    std::string present;
    const AtomicFile::Result read = AtomicFile::read(to, present);
    // A missing target is not an error: its basis is none, so replace only creates the file while
    // it is still absent.
    if (!read && read.code != ENOENT) {
        m_lastError = read.code;
        return false;
    }
    const AtomicFile::Basis basis = read ? AtomicFile::Basis::of(present) : AtomicFile::Basis::none();
    if (const AtomicFile::Result result = AtomicFile::replace(to, bytes, basis); !result) {
        // A target changed since it was read gives EAGAIN, so a caller can read it again and
        // retry.
        m_lastError = result.changed ? EAGAIN : result.code;
        return false;
    }
    // A replaced file keeps its own mode; a new one gets the source's, as cp gives it.
    if (!replacing) {
        // The umask can only be read by setting it, so it is set to 0 and put back at once. A
        // source of 0755 with umask 022 gives 0755; 0666 with umask 027 gives 0640.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::chmod(to.c_str(), source.st_mode & 07777 & ~mask) != 0) {
            m_lastError = errno;
            return false;
        }
    }
    m_lastError = 0;
    return true;
}

bool FileRef::entryNames(QStringList& names)
{
    names.clear();
    std::vector<QByteArray> raw;
    // A null path gives ENOENT; names come decoded, in readEntries' sorted order.
    m_lastError = isNull() ? ENOENT : readEntries(m_path, raw);
    for (const QByteArray& name : raw)
        names << QFile::decodeName(name);
    return m_lastError == 0;
}

int FileRef::count() const
{
    std::vector<QByteArray> names;
    // Gives 0 both for an empty folder and for one that cannot be read.
    if (isNull() || readEntries(m_path, names) != 0)
        return 0;
    return static_cast<int>(names.size());
}

FileRef FileRef::item(int index) const
{
    std::vector<QByteArray> names;
    // item(1) is the first sorted entry; 0, a negative index or one past count gives a null
    // FileRef.
    if (isNull() || readEntries(m_path, names) != 0 || index < 1 || index > static_cast<int>(names.size()))
        return FileRef();
    // Going through child means the entry is found under its exact stored name.
    return child(QFile::decodeName(names[static_cast<size_t>(index - 1)]));
}

QString FileRef::shellPath() const
{
    return shellEscape(m_path);
}

FileRef FileRef::fromShellPath(const QString& text)
{
    QString path;
    path.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\')) {
            if (++i == text.size())
                return FileRef();
        }
        path += text[i];
    }
    return FileRef(path);
}

QString FileRef::shellEscape(const QString& text)
{
    QString escaped;
    // Reserves room for the worst case, where every character gets a backslash.
    escaped.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (!isShellSafe(c))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}
