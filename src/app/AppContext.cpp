#include "app/AppContext.h"

#include "app/BuildConfig.h"

int AppContext::diffViewer = 0;
QString AppContext::diffCommand;
QString AppContext::supportFolder;
bool AppContext::hasPlister = false;
QString AppContext::plisterPath;
std::optional<bool> AppContext::plisterBatch;
FileRef AppContext::macrosFolder;
QStringList AppContext::installedFiles;
QString AppContext::plisterUrl = QStringLiteral(BRANWICK_PLISTER_URL);
QString AppContext::plisterDigest = QStringLiteral(BRANWICK_PLISTER_SHA256);

void AppContext::reset()
{
    diffViewer = 0;
    diffCommand.clear();
    supportFolder.clear();
    hasPlister = false;
    plisterPath.clear();
    plisterBatch.reset();
    macrosFolder = FileRef();
    installedFiles.clear();
    plisterUrl = QStringLiteral(BRANWICK_PLISTER_URL);
    plisterDigest = QStringLiteral(BRANWICK_PLISTER_SHA256);
}
