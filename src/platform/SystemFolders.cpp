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
    const QString system = QStringLiteral("/Applications");
    if (QFileInfo(system).isDir())
        return system;
    return home() + QStringLiteral("/Applications");
}
