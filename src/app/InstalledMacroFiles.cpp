#include "app/InstalledMacroFiles.h"

#include "platform/Dialogs.h"
#include "platform/Platform.h"

#include <QRegularExpression>

namespace
{

// Keeps the macro files the listing offers: the names "Macros_*.plist" selects, without the
// editor backups ("~.plist"), Finder copies ("copy.plist") and Branwick's own backups ("_orig.plist").
// Each filter is a basic regular expression whose dot stands for any one character.
bool isListedMacroFile(const QString& name)
{
    static const QRegularExpression backup(QStringLiteral("~.plist"));
    static const QRegularExpression copy(QStringLiteral("copy.plist"));
    static const QRegularExpression original(QStringLiteral("_orig.plist"));
    return name.startsWith(QStringLiteral("Macros_")) && name.endsWith(QStringLiteral(".plist")) &&
           !name.contains(QLatin1Char('\n')) && !name.contains(backup) && !name.contains(copy) &&
           !name.contains(original);
}

} // namespace

QStringList InstalledMacroFiles::list(FileRef folder)
{
    // Listed in-process: folders (which a listing would open rather than name) and names holding a
    // line feed (which would split into two entries) are not macro files.
    QStringList names;
    QStringList selected;
    if (folder.entryNames(names)) {
        for (const QString& name : names) {
            if (isListedMacroFile(name) && !folder.child(name).isFolder())
                selected << name;
        }
    }
    if (selected.isEmpty()) {
        Platform::dialogs().message(QStringLiteral("Bailing out! Shell failure 'ls Macros'"));
        return {};
    }
    QStringList files;
    for (QString name : selected)
        files << name.remove(QStringLiteral(".plist"), Qt::CaseInsensitive);
    return files;
}
