/*
 * Path helpers for application bundles: resource finds a file in Contents/Resources from the
 * executable's folder, fileUrl percent-encodes a path into a file URL, and holds tests a path,
 * literally and after resolving links, for a ".app" folder followed by "Contents".
 */
#include "platform/AppBundle.h"

#include <QDir>
#include <QFileInfo>

namespace
{

// Whether the components of path pass through NAME.app/Contents.
bool passesThroughBundle(const QString& path)
{
    // cleanPath removes ".." first, so "/A.app/Contents/../x" no longer counts.
    const QStringList parts = QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i + 1 < parts.size(); ++i) {
        if (parts.at(i).endsWith(QLatin1String(".app"), Qt::CaseInsensitive) &&
            parts.at(i + 1).compare(QLatin1String("Contents"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QString AppBundle::resource(const QString& executableFolder, const QString& name)
{
    // E.g. "/X.app/Contents/MacOS" and "a.txt" give "/X.app/Contents/Resources/a.txt".
    const QString path = QDir::cleanPath(executableFolder + QStringLiteral("/../Resources/") + name);
    return QFileInfo(path).isFile() ? path : QString();
}

QString AppBundle::fileUrl(const QString& path)
{
    return QStringLiteral("file://") + QString::fromLatin1(path.toUtf8().toPercentEncoding("/"));
}

bool AppBundle::holds(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (passesThroughBundle(path))
        return true;
    // A link elsewhere that leads into a bundle changes the bundle all the same.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return !resolved.isEmpty() && passesThroughBundle(resolved);
}
