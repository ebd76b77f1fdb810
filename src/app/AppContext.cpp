/*
 * Holds the storage for AppContext's static settings, and reset, which returns each of them to its
 * starting value.
 */
#include "app/AppContext.h"

#include "app/BuildConfig.h"
#include "platform/AppBundle.h"

#include <QCoreApplication>

namespace
{

QString defaultPlisterUrl()
{
    const QString bundled =
        AppBundle::resource(QCoreApplication::applicationDirPath(), QStringLiteral("OMC.zip"));
    // Uses the OMC.zip inside the application bundle as a file URL when AppBundle finds one, else
    // the build-time location.
    return bundled.isEmpty() ? QStringLiteral(BRANWICK_PLISTER_URL) : AppBundle::fileUrl(bundled);
}

} // namespace

DiffViewer AppContext::diffViewer;
QString AppContext::supportFolder;
bool AppContext::hasPlister = false;
QString AppContext::plisterPath;
std::optional<bool> AppContext::plisterBatch;
std::optional<QStringList> AppContext::plisterFeatures;
FileRef AppContext::macrosFolder;
QStringList AppContext::installedFiles;
// Where the program lies is known only once the application object exists: reset() looks.
QString AppContext::plisterUrl = QStringLiteral(BRANWICK_PLISTER_URL);
QString AppContext::plisterDigest = QStringLiteral(BRANWICK_PLISTER_SHA256);

void AppContext::reset()
{
    diffViewer = DiffViewer();
    supportFolder.clear();
    hasPlister = false;
    plisterPath.clear();
    plisterBatch.reset();
    plisterFeatures.reset();
    macrosFolder = FileRef();
    installedFiles.clear();
    // Only reset looks for the bundled archive; the static initialiser above keeps the build-time
    // location.
    plisterUrl = defaultPlisterUrl();
    plisterDigest = QStringLiteral(BRANWICK_PLISTER_SHA256);
}
