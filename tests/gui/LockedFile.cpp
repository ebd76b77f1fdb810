/*
 * Implements LockedFile. The constructor records the file's mode bits, then either sets the
 * immutable flag when running as root or clears every write bit, and marks the lock held only if
 * that step worked. The destructor undoes whichever step was taken.
 */
#include "LockedFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Sets or clears the immutable flag; 0 or the error number.
int setImmutable(const QByteArray& path, bool on)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return errno;
    int flags = 0;
    int error = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        error = errno;
    } else {
        // Only the immutable bit changes; all other flags read back are written back as they were.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
            error = errno;
    }
    ::close(fd);
    return error;
}

} // namespace

LockedFile::LockedFile(const QString& path) : m_path(path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {
    };
    if (::stat(native.constData(), &info) != 0) {
        m_reason =
            QStringLiteral("cannot lock %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    // Keeps permission and special bits only, so the destructor's chmod restores exactly these.
    m_oldMode = info.st_mode & 07777;
    m_immutable = ::geteuid() == 0;
    if (m_immutable) {
        const int error = setImmutable(native, true);
        if (error != 0) {
            m_reason = QStringLiteral("running as root and the immutable flag cannot be set on %1: %2")
                           .arg(path, QString::fromLocal8Bit(std::strerror(error)));
            return;
        }
    } else if (::chmod(native.constData(), m_oldMode & ~0222) != 0) {
        m_reason = QStringLiteral("cannot take the write bits from %1").arg(path);
        return;
    }
    m_locked = true;
}

LockedFile::~LockedFile()
{
    if (!m_locked)
        return;
    const QByteArray native = QFile::encodeName(m_path);
    if (m_immutable)
        setImmutable(native, false);
    else
        ::chmod(native.constData(), m_oldMode);
}

int LockedFile::deniedCode() const
{
    // Immutable files refuse writes with EPERM, missing write bits with EACCES.
    return m_immutable ? EPERM : EACCES;
}
