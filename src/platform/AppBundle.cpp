#include "platform/AppBundle.h"

#include <QDir>
#include <QFileInfo>

QString AppBundle::resource(const QString& executableFolder, const QString& name)
{
    const QString path = QDir::cleanPath(executableFolder + QStringLiteral("/../Resources/") + name);
    return QFileInfo(path).isFile() ? path : QString();
}

QString AppBundle::fileUrl(const QString& path)
{
    return QStringLiteral("file://") + QString::fromLatin1(path.toUtf8().toPercentEncoding("/"));
}
