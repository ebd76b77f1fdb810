/*
 * Uses a bundled OMC.zip as a file URL when one is found, else the build's URL; the build's
 * SHA-256 applies either way.
 */
#include "app/PlisterDownload.h"

#include "app/BuildConfig.h"
#include "platform/AppBundle.h"

#include <QCoreApplication>

PlisterDownload PlisterDownload::builtIn()
{
    const QString bundled =
        AppBundle::resource(QCoreApplication::applicationDirPath(), QStringLiteral("OMC.zip"));
    return {bundled.isEmpty() ? QStringLiteral(BRANWICK_PLISTER_URL) : AppBundle::fileUrl(bundled),
            QStringLiteral(BRANWICK_PLISTER_SHA256)};
}
