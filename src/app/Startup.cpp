#include "app/Startup.h"

#include "app/AppContext.h"
#include "app/InstalledMacroFiles.h"
#include "app/PlisterInstaller.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/RunningPrograms.h"
#include "platform/SpecialFolders.h"

bool Startup::run()
{
    SpecialFolders& folders = Platform::folders();
    Dialogs& dialogs = Platform::dialogs();

    AppContext::diffViewer =
        DiffViewer::find(folders, DiffViewer::preferredViewer(), folders.programSearchPath());

    // A file called Branwick is no folder either: creating the folder then fails and says so.
    FileRef support = FileRef(folders.applicationData()).child(QStringLiteral("Branwick"));
    AppContext::supportFolder = support.path();
    if (!support.isFolder() && !support.createAsFolder())
        dialogs.message(QStringLiteral(
            "Unable to create folder Branwick in ~/Library/Application Support. Bailing out!"));

    if (!support.child(QStringLiteral("plister")).exists() &&
        dialogs.askYesNo(QStringLiteral("Program plister not found. Download and install?")) &&
        !PlisterInstaller::install())
        dialogs.message(QStringLiteral("Unable to download plister. Functionality will be impaired!"));

    const FileRef tool = support.child(QStringLiteral("plister"));
    AppContext::hasPlister = tool.exists();
    if (AppContext::hasPlister)
        AppContext::plisterPath = tool.path();

    if (RunningPrograms(folders.processes()).isRunning(QStringLiteral("TeXShop")))
        dialogs.message(QStringLiteral("You should quit TeXShop now and restart it after running Branwick") +
                        AppContext::lineFeed + QStringLiteral("Press OK after you quit TeXShop"));

    AppContext::macrosFolder =
        FileRef(folders.library()).child(QStringLiteral("TeXShop")).child(QStringLiteral("Macros"));
    if (!AppContext::macrosFolder.isFolder()) {
        dialogs.message(
            QStringLiteral("Bailing out! Unable to find Macros folder in ~/Library/TeXShop/Macros"));
        return false;
    }

    InstalledMacroFiles::list();
    return true;
}
