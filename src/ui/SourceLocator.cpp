/*
 * Turns a row of the Source chooser into the file the right side should load, and tells the user
 * in a message dialog why whenever it stops. locate runs find and then checks whether the result
 * is the left file. It checks only results that will be loaded and are not null. That file is
 * compared by identity on disk, so any path to it counts. A match gives a null file with load
 * false. find walks folder by folder for the bundled and New choices, asks the user for a file for
 * Macros and Other, and gives a null file to load for Empty.
 */
#include "ui/SourceLocator.h"

#include "platform/Dialogs.h"
#include "platform/FileIdentity.h"
#include "platform/Platform.h"
#include "platform/SpecialFolders.h"
#include "ui/MacroFileTypes.h"

namespace
{

void tell(const QString& text)
{
    Platform::dialogs().message(text);
}

// The name check in find and isAlreadyOpen share this text, so both refusals read alike.
QString alreadyOpen()
{
    return QStringLiteral("That plist is already open. Please select again.");
}

} // namespace

SourceLocator::Location SourceLocator::locate(const SpecialFolders& folders, int choice,
                                              const QString& installedName, const FileRef& leftFile,
                                              const FileRef& currentFile)
{
    const Location found = find(folders, choice, installedName, leftFile, currentFile);
    // A null file (Empty, or a New folder holding no plist) or a stopped search passes through
    // without the identity check.
    if (found.load && !found.file.isNull() && isAlreadyOpen(found.file, leftFile))
        return {FileRef(), false};
    return found;
}

bool SourceLocator::isAlreadyOpen(const FileRef& chosen, const FileRef& otherSide)
{
    // Compares by identity on disk rather than by path text, so two spellings of one path count as
    // the same file.
    if (!FileIdentity::same(chosen.path(), otherSide.path()))
        return false;
    tell(alreadyOpen());
    return true;
}

SourceLocator::Location SourceLocator::find(const SpecialFolders& folders, int choice,
                                            const QString& installedName, const FileRef& leftFile,
                                            const FileRef& currentFile)
{
    FileRef file;
    switch (choice) {
    case Bundle: {
        file =
            FileRef(folders.applications()).child(QStringLiteral("TeX")).child(QStringLiteral("TeXShop.app"));
        // Only the bundle itself is checked; the inner folders and the plist appended below are
        // not, so the file returned may not exist.
        if (file.isNull() || !file.exists()) {
            tell(QStringLiteral("Unable to locate TeXShop.app in /Applications/TeX. "));
            return {file, false};
        }
        for (const char* step : {"Contents", "Resources", "TeXShop", "Macros"})
            file = file.child(QString::fromLatin1(step));
        // For example, installedName "Latex" gives the bundle's
        // Contents/Resources/.../Macros/Latex.plist.
        return {file.child(installedName + QStringLiteral(".plist")), true};
    }
    case New: {
        file = FileRef(folders.library()).child(QStringLiteral("TeXShop"));
        if (!file.exists()) {
            tell(QStringLiteral("You do not have a TeXShop folder in your user Library folder. Must quit."));
            return {file, true};
        }
        file = file.child(QStringLiteral("New"));
        if (!file.exists()) {
            tell(
                QStringLiteral("You do not have a 'New' folder inside your TeXShop folder.\nPlease update to "
                               "version 2.33 or later."));
            return {file, false};
        }
        file = file.child(QStringLiteral("Macros"));
        if (!file.exists()) {
            tell(QStringLiteral("You do not have a 'New/Macros' folder inside your TeXShop folder."));
            return {file, false};
        }
        const FileRef folder = file;
        const int count = folder.count();
        // Entries are numbered from 1 to count. The first whose last six characters match ".plist"
        // in any case wins, so "Set.PLIST" is taken too. With none, a null file is loaded as for
        // Empty.
        for (int i = 1; i <= count; ++i) {
            const FileRef entry = folder.item(i);
            if (entry.name().right(6).compare(QLatin1String(".plist"), Qt::CaseInsensitive) == 0)
                return {entry, true};
        }
        return {FileRef(), true};
    }
    case Macros:
    case Other: {
        Dialogs::FileRequest request;
        request.title = QStringLiteral("Select a .plist file");
        request.filter = MacroFileTypes::plistType();
        // Macros starts in the user's Library macros folder under home; Other starts in Documents.
        request.startFolder = choice == Macros ? folders.home() + QStringLiteral("/Library/TeXShop/Macros")
                                               : folders.documents();
        const QString chosen = Platform::dialogs().openFile(request);
        // An empty answer is a cancelled dialog: nothing is told and nothing loads.
        if (chosen.isEmpty())
            return {FileRef(), false};
        file = FileRef(chosen);
        // An installed set is refused by its name too, wherever it was picked from; every choice is
        // refused when it is the left file itself.
        if (choice == Macros && file.name().compare(leftFile.name(), Qt::CaseInsensitive) == 0) {
            tell(alreadyOpen());
            return {FileRef(), false};
        }
        return {file, true};
    }
    case Empty:
        return {FileRef(), true};
    default:
        // No row chosen: the file shown stays and is read again.
        return {currentFile, true};
    }
}
