/*
 * Finds an outside program that shows two files side by side and builds the arguments it is run
 * with. find takes the first hit in a fixed order: the program the caller names, then a helper
 * inside an app bundle in one of the Applications folders, then a program from linuxViewers on the
 * search path. preferredViewer supplies the named program from the environment, else from the
 * settings. arguments adds waiting flags when the chosen program is one of the bundle helpers.
 */
#include "platform/DiffViewer.h"

#include "platform/SpecialFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

// Read first by preferredViewer, and named in missingHint's text so the user knows where to set a
// viewer.
const char* const DiffViewer::environmentVariable = "BRANWICK_DIFF_VIEWER";
// Consulted by preferredViewer only when the environment variable is empty or unset.
const QString DiffViewer::settingsKey = QStringLiteral("compare/viewer");

namespace
{

// A bundle to look for and its helper program; the helper path is appended to the full bundle path
// that was found, giving <folder>/<app>/Contents/Helpers/<helper>.
struct MacViewer {
    const char* name;
    const char* app;    // in an Applications folder
    const char* helper; // inside the app
};

// Order is priority: the first entry is looked for in every Applications folder before the second
// entry is tried in any of them.
const MacViewer macViewers[] = {
    {"BBEdit", "BBEdit.app", "/Contents/Helpers/bbdiff"},
    {"TextWrangler", "TextWrangler.app", "/Contents/Helpers/twdiff"},
};

// A folder with its execute bit set fails isFile, so a directory named like the program is not
// taken for it.
bool isExecutableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

const QList<QPair<QString, QString>>& DiffViewer::linuxViewers()
{
    // Built once, on the first call, and shared by find and missingHint.
    static const QList<QPair<QString, QString>> viewers = {
        {QStringLiteral("Meld"), QStringLiteral("meld")},
        {QStringLiteral("KDiff3"), QStringLiteral("kdiff3")},
        {QStringLiteral("Kompare"), QStringLiteral("kompare")},
        {QStringLiteral("Diffuse"), QStringLiteral("diffuse")},
    };
    return viewers;
}

QString DiffViewer::missingHint()
{
    QStringList names;
    for (const auto& viewer : linuxViewers())
        names << viewer.first;
    // The display names are joined with ", " in linuxViewers order, followed by the environment
    // variable's name.
    return QStringLiteral("To compare macros, install a diff viewer: %1 (or name one in %2).")
        .arg(names.join(QStringLiteral(", ")), QString::fromLatin1(environmentVariable));
}

DiffViewer DiffViewer::find(const SpecialFolders& folders, const QString& preferred,
                            const QStringList& searchPath)
{
    if (!preferred.isEmpty()) {
        // A named program that cannot be found or is not an executable file is passed over without
        // an error, and the automatic search below runs instead.
        const QString program = QFileInfo(preferred).isAbsolute()
                                    ? preferred
                                    : QStandardPaths::findExecutable(preferred, searchPath);
        if (!program.isEmpty() && isExecutableFile(program))
            return DiffViewer(QFileInfo(program).fileName(), program);
    }

    // The user's own Applications folder counts too, and the command names the folder where the
    // viewer was found.
    QStringList applications{folders.applications()};
    const QString own = folders.home() + QStringLiteral("/Applications");
    // Compared after cleanPath so that a trailing slash or a "." component does not make the same
    // folder be searched twice.
    if (QDir::cleanPath(own) != QDir::cleanPath(applications.first()))
        applications << own;
    for (const MacViewer& viewer : macViewers) {
        for (const QString& folder : applications) {
            const QString app = folder + QLatin1Char('/') + QLatin1String(viewer.app);
            // Only the bundle's existence is checked; the helper path inside it is returned
            // without being checked.
            if (QFileInfo::exists(app))
                return DiffViewer(QLatin1String(viewer.name), app + QLatin1String(viewer.helper));
        }
    }

    // findExecutable searches the system PATH when given an empty list, so an empty searchPath has
    // to skip this lookup explicitly.
    if (!searchPath.isEmpty()) {
        for (const auto& viewer : linuxViewers()) {
            const QString program = QStandardPaths::findExecutable(viewer.second, searchPath);
            if (!program.isEmpty())
                return DiffViewer(viewer.first, program);
        }
    }
    // A default DiffViewer has an empty program, so isValid is false.
    return {};
}

QString DiffViewer::preferredViewer()
{
    // A variable that is set but empty counts as unset, and the setting is used.
    const QString named = qEnvironmentVariable(environmentVariable);
    if (!named.isEmpty())
        return named;
    return QSettings(QStringLiteral("Branwick"), QStringLiteral("Branwick")).value(settingsKey).toString();
}

QStringList DiffViewer::arguments(const QString& first, const QString& second) const
{
    // The choice is made by file name, so a user-named program called bbdiff or twdiff gets the
    // flags as well.
    const QString base = QFileInfo(m_program).fileName();
    // BBEdit's and TextWrangler's helpers return at once unless told to wait for the user.
    if (base == QLatin1String("bbdiff") || base == QLatin1String("twdiff"))
        return {QStringLiteral("--wait"), QStringLiteral("--resume"), first, second};
    return {first, second};
}
