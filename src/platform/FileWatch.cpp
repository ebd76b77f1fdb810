#include "platform/FileWatch.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <sys/stat.h>

namespace
{

qint64 nanoseconds(const struct timespec& t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

bool FileWatch::Stamp::operator==(const Stamp& other) const
{
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
           modified == other.modified && statusChanged == other.statusChanged;
}

FileWatch::FileWatch(QObject* parent) : QObject(parent), m_watcher(new QFileSystemWatcher(this))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(defaultSettleTime);
    // Every stir starts the wait again: a burst is told once, after its last change.
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { m_settle.start(); });
    // A stir of the file's own folder that leaves the file as noted (another file written beside it, such as
    // a backup) starts no wait; one of an ancestor may be the folder coming back, to be watched again.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString& folder) {
        if (m_settle.isActive() || folder != QFileInfo(m_path).absolutePath() || stampOf(m_path) != m_noted)
            m_settle.start();
    });
    connect(&m_settle, &QTimer::timeout, this, &FileWatch::onSettled);
}

FileWatch::~FileWatch() = default;

FileWatch::Stamp FileWatch::stampOf(const QString& path)
{
    Stamp stamp;
    struct stat info {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = quint64(info.st_dev);
    stamp.inode = quint64(info.st_ino);
    stamp.size = qint64(info.st_size);
#ifdef __APPLE__
    stamp.modified = nanoseconds(info.st_mtimespec);
    stamp.statusChanged = nanoseconds(info.st_ctimespec);
#else
    stamp.modified = nanoseconds(info.st_mtim);
    stamp.statusChanged = nanoseconds(info.st_ctim);
#endif
    return stamp;
}

void FileWatch::watch(const QString& path)
{
    m_settle.stop();
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    m_path = path;
    if (m_path.isEmpty())
        return;
    arm();
    note();
}

void FileWatch::note()
{
    m_noted = stampOf(m_path);
}

void FileWatch::arm()
{
    // A file replaced by rename is a new inode the old watch does not see: the file is watched afresh.
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    const QFileInfo file(m_path);
    if (file.exists())
        m_watcher->addPath(m_path);
    // Its folder tells of a file created, renamed into place or deleted; while the folder is missing,
    // the nearest ancestor there is tells of the folder coming back.
    QString folder = file.absolutePath();
    while (!QFileInfo(folder).isDir() && QFileInfo(folder).absolutePath() != folder)
        folder = QFileInfo(folder).absolutePath();
    const QStringList watched = m_watcher->directories();
    if (watched != QStringList{folder}) {
        if (!watched.isEmpty())
            m_watcher->removePaths(watched);
        m_watcher->addPath(folder);
    }
}

void FileWatch::onSettled()
{
    if (m_path.isEmpty())
        return;
    arm();
    const Stamp now = stampOf(m_path);
    if (now == m_noted)
        return;
    m_noted = now;
    emit changed();
}
