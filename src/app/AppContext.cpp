#include "app/AppContext.h"

#include "app/BuildConfig.h"

int AppContext::diffViewer = 0;
QString AppContext::diffCommand;
QString AppContext::supportFolder;
bool AppContext::hasPlister = false;
QString AppContext::plisterPath;
FileRef AppContext::macrosFolder;
QStringList AppContext::installedFiles;
std::array<int, 2> AppContext::lastTopIndex = {0, 0};
QString AppContext::plisterUrl = QStringLiteral(BRANWICK_PLISTER_URL);
QString AppContext::plisterDigest = QStringLiteral(BRANWICK_PLISTER_SHA256);

void AppContext::reset()
{
    diffViewer = 0;
    diffCommand.clear();
    supportFolder.clear();
    hasPlister = false;
    plisterPath.clear();
    macrosFolder = FileRef();
    installedFiles.clear();
    lastTopIndex = {0, 0};
    plisterUrl = QStringLiteral(BRANWICK_PLISTER_URL);
    plisterDigest = QStringLiteral(BRANWICK_PLISTER_SHA256);
}
