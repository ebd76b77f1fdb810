/*
 * Answers the special folders from the running user's environment: Qt's home and temporary paths,
 * the PATH variable, and /proc except on the Mac.
 */
#include "platform/SystemFolders.h"

#include <QDir>
#include <QFileInfo>

QString SystemFolders::home() const
{
    return QDir::homePath();
}

QString SystemFolders::temporary() const
{
    return QDir::tempPath();
}

QString SystemFolders::applications() const
{
    return applicationsFolder(QStringLiteral("/Applications"), home());
}

QString SystemFolders::applicationsFolder(const QString& systemFolder, const QString& home)
{
    // An existing system folder wins; without one, as on most Linux systems, the Applications
    // folder lies in home.
    if (QFileInfo(systemFolder).isDir())
        return systemFolder;
    return home + QStringLiteral("/Applications");
}

QString SystemFolders::processes() const
{
#ifdef __APPLE__
    return {};
#else
    return QStringLiteral("/proc");
#endif
}

QStringList SystemFolders::programSearchPath() const
{
    // Empty entries, as from a doubled separator, are dropped.
    return qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
}
