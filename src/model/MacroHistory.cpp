#include "model/MacroHistory.h"

#include "model/HistoryThinning.h"
#include "platform/AtomicFile.h"
#include "platform/FileLock.h"
#include "platform/Sha256.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

std::string native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Enough of a file's start to hold the XML declaration, a DOCTYPE and the <plist> tag that follows.
constexpr qsizetype sniffLength = 1024;

// True when the file open as fd starts like a plist in text form: "<plist" among its first bytes, in
// UTF-8 or UTF-16 alike (the zero bytes of UTF-16 are passed over).
bool startsLikePlist(int fd)
{
    char head[sniffLength];
    ssize_t n = 0;
    do
        n = ::read(fd, head, sizeof head);
    while (n < 0 && errno == EINTR);
    if (n <= 0)
        return false;
    std::string text;
    text.reserve(size_t(n));
    for (ssize_t i = 0; i < n; ++i) {
        if (head[i] != '\0')
            text += head[i];
    }
    return text.find("<plist") != std::string::npos;
}

// True when path is a readable regular file that starts like a plist; size receives its size. A fifo or
// device is never waited on.
bool readableVersion(const std::string& path, qint64& size)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info {
    };
    const bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && startsLikePlist(fd);
    size = info.st_size;
    ::close(fd);
    return ok;
}

} // namespace

MacroHistory::MacroHistory(const QString& historyRoot, const QString& fileName)
    : m_fileName(fileName), m_folder(historyRoot + QLatin1Char('/') + fileName)
{
}

MacroHistory::Recorded MacroHistory::failed(const QString& reason) const
{
    Recorded result;
    result.error = QStringLiteral("Could not keep a copy of %1 in its history: %2").arg(m_fileName, reason);
    return result;
}

MacroHistory::Recorded MacroHistory::record(const QByteArray& bytes, const QDateTime& now) const
{
    std::error_code madeError;
    std::filesystem::create_directories(std::filesystem::path(native(m_folder)), madeError);
    if (madeError)
        return failed(
            QStringLiteral("cannot make the folder %1 (%2)")
                .arg(QDir::toNativeSeparators(m_folder), QString::fromStdString(madeError.message())));
    FileLock lock;
    if (const FileLock::Result locked = lock.acquire(native(m_folder)); !locked)
        return failed(QString::fromStdString(locked.error));

    const Listing listing = list();
    int ordinal = 1;
    if (!listing.versions.isEmpty()) {
        const Version& newest = listing.versions.constFirst();
        // Different sizes mean different bytes; only a version of the same size needs its digest.
        if (newest.bytes == bytes.size()) {
            std::string kept;
            if (AtomicFile::read(native(newest.path), kept) &&
                Sha256::hex(kept) == Sha256::hex({bytes.constData(), size_t(bytes.size())})) {
                Recorded unchanged;
                unchanged.kind = Recorded::Kind::Unchanged;
                unchanged.path = newest.path;
                return unchanged;
            }
        }
    }
    // The first free number within the second: a name of any entry, version or not, is never taken over.
    const QDir folder(m_folder);
    QString name = VersionFileName::format(now, ordinal);
    while (folder.exists(name))
        name = VersionFileName::format(now, ++ordinal);
    const QString path = m_folder + QLatin1Char('/') + name;
    const AtomicFile::Result written =
        AtomicFile::write(native(path), std::string(bytes.constData(), size_t(bytes.size())));
    if (!written)
        return failed(QString::fromStdString(written.error));

    thinListed(list(), now);
    Recorded kept;
    kept.kind = Recorded::Kind::Kept;
    kept.path = path;
    return kept;
}

MacroHistory::Listing MacroHistory::list() const
{
    Listing listing;
    DIR* dir = ::opendir(native(m_folder).c_str());
    if (!dir)
        return listing;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name.startsWith(QLatin1Char('.')))
            continue;
        const std::optional<VersionFileName::Parts> parts = VersionFileName::parse(name);
        Version version;
        version.path = m_folder + QLatin1Char('/') + name;
        if (!parts || !readableVersion(native(version.path), version.bytes)) {
            ++listing.skipped;
            continue;
        }
        version.name = *parts;
        listing.versions.append(version);
    }
    ::closedir(dir);
    std::sort(listing.versions.begin(), listing.versions.end(),
              [](const Version& a, const Version& b) { return VersionFileName::newer(a.name, b.name); });
    return listing;
}

int MacroHistory::thin(const QDateTime& now) const
{
    FileLock lock;
    if (!QDir(m_folder).exists() || !lock.acquire(native(m_folder)))
        return 0;
    return thinListed(list(), now);
}

int MacroHistory::thinListed(const Listing& listing, const QDateTime& now)
{
    QList<HistoryThinning::Version> versions;
    versions.reserve(listing.versions.size());
    for (const Version& version : listing.versions)
        versions.append({version.name.when, version.bytes});
    int removed = 0;
    for (const int i : HistoryThinning::removals(versions, now)) {
        if (::unlink(native(listing.versions.at(i).path).c_str()) == 0)
            ++removed;
    }
    return removed;
}
