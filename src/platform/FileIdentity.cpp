#include "platform/FileIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace
{

// The path with the links of its deepest existing folder resolved; a missing tail is kept as written.
QString resolved(const QString& path)
{
    QString head = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString tail;
    while (!head.isEmpty()) {
        const QString canonical = QFileInfo(head).canonicalFilePath();
        if (!canonical.isEmpty())
            return QDir::cleanPath(canonical + tail);
        const int slash = head.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            break;
        tail.prepend(head.mid(slash));
        head.truncate(slash);
    }
    return QDir::cleanPath(head + tail);
}

} // namespace

bool FileIdentity::same(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    struct stat first {
    };
    struct stat second {
    };
    const bool firstExists = ::stat(QFile::encodeName(a).constData(), &first) == 0;
    const bool secondExists = ::stat(QFile::encodeName(b).constData(), &second) == 0;
    if (firstExists && secondExists)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    // A path that names no file yet is taken as the Mac's file system would take it: letter case aside.
    return resolved(a).compare(resolved(b), Qt::CaseInsensitive) == 0;
}
