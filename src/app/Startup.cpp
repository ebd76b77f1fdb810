/*
 * Builds the run's AppContext in a fixed order: the diff viewer, the Branwick support folder, the
 * offer to download plister, the plister tool, then the TeXShop macros folder and its file list.
 * Every failure before the macros folder only shows a message and start-up goes on. A missing
 * macros folder ends start-up with no context. The TeXShop warning is separate and is meant to be
 * called once the window is shown.
 */
#include "app/Startup.h"

#include "app/InstalledMacroFiles.h"
#include "app/PlisterInstaller.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/RunningPrograms.h"
#include "platform/SpecialFolders.h"

std::optional<AppContext> Startup::run(const PlisterDownload& download, const SpecialFolders& folders,
                                       ProcessRunner& runner)
{
    Dialogs& dialogs = Platform::dialogs();

    AppContext context;
    context.folders = &folders;
    context.runner = &runner;
    context.diffViewer =
        DiffViewer::find(folders, DiffViewer::preferredViewer(), folders.programSearchPath());

    // A file called Branwick is no folder either: creating the folder then fails and says so.
    FileRef support = FileRef(folders.applicationData()).child(QStringLiteral("Branwick"));
    // createAsFolder runs only when no folder is there; its failure is reported, but start-up
    // still continues.
    if (!support.isFolder() && !support.createAsFolder())
        dialogs.message(QStringLiteral(
            "Unable to create folder Branwick in ~/Library/Application Support. Bailing out!"));

    // The offer is made only when the tool is missing, and install runs only on a yes; a no skips
    // it silently, while a failed install adds this warning after its own message.
    if (!support.child(QStringLiteral("plister")).exists() &&
        dialogs.askYesNo(QStringLiteral("Program plister not found. Download and install?")) &&
        !PlisterInstaller(download, support.path(), folders.temporary(), runner).install())
        dialogs.message(QStringLiteral("Unable to download plister. Functionality will be impaired!"));

    // Looked up again after the offer, so a tool installed just now is picked up; without one,
    // context.plister keeps its default.
    const FileRef tool = support.child(QStringLiteral("plister"));
    if (tool.exists())
        context.plister = PlisterTool(tool.path(), runner);

    context.macrosFolder =
        FileRef(folders.library()).child(QStringLiteral("TeXShop")).child(QStringLiteral("Macros"));
    // The only check that ends start-up: the caller gets no context.
    if (!context.macrosFolder.isFolder()) {
        dialogs.message(
            QStringLiteral("Bailing out! Unable to find Macros folder in ~/Library/TeXShop/Macros"));
        return std::nullopt;
    }

    context.installedFiles = InstalledMacroFiles::list(context.macrosFolder);
    return context;
}

void Startup::warnWhenTeXShopRuns(const SpecialFolders& folders)
{
    // Waits only for the OK; it does not check that TeXShop really quit.
    if (RunningPrograms(folders.processes()).isRunning(QStringLiteral("TeXShop")))
        Platform::dialogs().message(
            QStringLiteral("You should quit TeXShop now and restart it after running Branwick\n"
                           "Press OK after you quit TeXShop"));
}
