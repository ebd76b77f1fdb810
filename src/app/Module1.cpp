#include "app/Module1.h"

#include "app/BuildConfig.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/ProcessRunner.h"
#include "platform/SpecialFolders.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstdlib>

QString Module1::cr;
QString Module1::lf;
QString Module1::dq;
int Module1::editor = 0;
QString Module1::compcmd;
QString Module1::appf;
bool Module1::hasplister = false;
QString Module1::plister;
FileRef Module1::macrosf;
QStringList Module1::macroslst;
std::array<int, 2> Module1::rootcnt = {0, 0};
QString Module1::plisterUrl = QStringLiteral(BRANWICK_PLISTER_URL);
QString Module1::plisterDigest = QStringLiteral(BRANWICK_PLISTER_SHA256);

void Module1::reset()
{
    cr.clear();
    lf.clear();
    dq.clear();
    editor = 0;
    compcmd.clear();
    appf.clear();
    hasplister = false;
    plister.clear();
    macrosf = FileRef();
    macroslst.clear();
    rootcnt = {0, 0};
    plisterUrl = QStringLiteral(BRANWICK_PLISTER_URL);
    plisterDigest = QStringLiteral(BRANWICK_PLISTER_SHA256);
}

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

// A fresh folder inside the temporary folder that only this user can enter, so that nobody else
// can place files where the installer unpacks and picks its package. Empty when it cannot be made.
QString makePrivateFolder()
{
    QByteArray path =
        QFile::encodeName(Platform::folders().temporary() + QStringLiteral("/Branwick-plister.XXXXXX"));
    if (!::mkdtemp(path.data()))
        return {};
    return QFile::decodeName(path);
}

// The SHA-256 digest of the file at path in lower-case hex; empty when it cannot be read.
QString sha256Of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

bool Module1::init()
{
    cr = QStringLiteral("\r");
    lf = QStringLiteral("\n");
    dq = QStringLiteral("\"");

    SpecialFolders& folders = Platform::folders();
    Dialogs& dialogs = Platform::dialogs();

    const FileRef applications(folders.applications());
    if (applications.child(QStringLiteral("BBEdit.app")).exists()) {
        editor = 1;
        compcmd = QStringLiteral("/Applications/BBEdit.app/Contents/Helpers/bbdiff ");
    } else if (applications.child(QStringLiteral("TextWrangler.app")).exists()) {
        editor = 2;
        compcmd = QStringLiteral("/Applications/TextWrangler.app/Contents/Helpers/twdiff ");
    }

    // A file called Branwick is no folder either: creating the folder then fails and says so.
    FileRef support = FileRef(folders.applicationData()).child(QStringLiteral("Branwick"));
    appf = support.path();
    if (!support.isFolder() && !support.createAsFolder())
        dialogs.message(QStringLiteral(
            "Unable to create folder Branwick in ~/Library/Application Support. Bailing out!"));

    if (!support.child(QStringLiteral("plister")).exists() &&
        dialogs.askYesNo(QStringLiteral("Program plister not found. Download and install?")) &&
        !instplister())
        dialogs.message(QStringLiteral("Unable to download plister. Functionality will be impaired!"));

    const FileRef tool = support.child(QStringLiteral("plister"));
    hasplister = tool.exists();
    if (hasplister)
        plister = tool.path();

    if (Platform::runner().run(QStringLiteral("/usr/bin/pgrep"), {QStringLiteral("TeXShop")}).ok())
        dialogs.message(QStringLiteral("You should quit TeXShop now and restart it after running Branwick") +
                        lf + QStringLiteral("Press OK after you quit TeXShop"));

    macrosf = FileRef(folders.library()).child(QStringLiteral("TeXShop")).child(QStringLiteral("Macros"));
    if (!macrosf.isFolder()) {
        dialogs.message(
            QStringLiteral("Bailing out! Unable to find Macros folder in ~/Library/TeXShop/Macros"));
        return false;
    }

    GetMacroList();
    return true;
}

void Module1::GetMacroList()
{
    // Listed in-process: folders (which a listing would open rather than name) and names holding a
    // line feed (which would split into two entries) are not macro files.
    FileRef folder = macrosf;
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
        macroslst.clear();
        return;
    }
    macroslst.clear();
    for (QString name : selected)
        macroslst << name.remove(QStringLiteral(".plist"), Qt::CaseInsensitive);
}

bool Module1::instplister()
{
    Dialogs& dialogs = Platform::dialogs();
    ProcessRunner& runner = Platform::runner();
    const QString archive = QStringLiteral("OMC.zip");
    const QString downloadFailure = QStringLiteral("curl failure downloading ") + archive;

    const QString work = makePrivateFolder();
    if (work.isEmpty()) {
        dialogs.message(downloadFailure);
        return false;
    }

    // -q (first) ignores ~/.curlrc, which could switch certificate checks off; --fail turns HTTP
    // errors into a failed transfer; the speed limit ends a stalled transfer instead of waiting forever.
    const QStringList curlArgs = {QStringLiteral("-q"),
                                  QStringLiteral("--fail"),
                                  QStringLiteral("--silent"),
                                  QStringLiteral("--show-error"),
                                  QStringLiteral("--location"),
                                  QStringLiteral("--proto"),
                                  QStringLiteral("=http,https,file"),
                                  QStringLiteral("--proto-redir"),
                                  QStringLiteral("=http,https"),
                                  QStringLiteral("--connect-timeout"),
                                  QStringLiteral("30"),
                                  QStringLiteral("--speed-limit"),
                                  QStringLiteral("1"),
                                  QStringLiteral("--speed-time"),
                                  QStringLiteral("60"),
                                  QStringLiteral("--output"),
                                  archive,
                                  QStringLiteral("--url"),
                                  plisterUrl};
    const QString expected = plisterDigest.trimmed().toLower();
    if (!runner.run(QStringLiteral("curl"), curlArgs, work).ok() || expected.isEmpty() ||
        sha256Of(work + QLatin1Char('/') + archive) != expected) {
        dialogs.message(downloadFailure);
        return false;
    }

    const QString unzipFailure =
        QStringLiteral("Failure unzipping ") + FileRef(work).shellPath() + QLatin1Char('/') + archive;
    if (!runner.run(QStringLiteral("unzip"), {QStringLiteral("-n"), archive}, work).ok()) {
        dialogs.message(unzipFailure);
        return false;
    }

    // The names the pattern OMC*.pkg selects, handed to ls, which gives them sorted by name.
    FileRef workRef(work);
    QStringList names;
    QStringList packages;
    workRef.entryNames(names);
    for (const QString& name : names) {
        if (name.startsWith(QStringLiteral("OMC")) && name.endsWith(QStringLiteral(".pkg")))
            packages << name;
    }
    if (packages.isEmpty()) {
        dialogs.message(unzipFailure);
        return false;
    }
    const ProcessRunner::Result listing = runner.run(
        QStringLiteral("ls"), QStringList{QStringLiteral("-d"), QStringLiteral("--")} + packages, work);
    const QString package = listing.output.section(lf, 0, 0);
    if (!listing.ok() || package.isEmpty()) {
        dialogs.message(unzipFailure);
        return false;
    }

    const QString payload = QStringLiteral("Archive.pax.gz");
    if (!runner
             .run(QStringLiteral("cp"),
                  {QStringLiteral("-f"), QStringLiteral("-p"), QStringLiteral("--"),
                   package + QStringLiteral("/Contents/") + payload, payload},
                  work)
             .ok()) {
        dialogs.message(QStringLiteral("Failure copying Archive.pax.gz from ") + package);
        return false;
    }

    if (!runner.run(QStringLiteral("gunzip"), {QStringLiteral("--"), payload}, work).ok()) {
        dialogs.message(QStringLiteral("Failure gunzipping Archive.pax.gz! "));
        return false;
    }

    if (!runner
             .run(QStringLiteral("pax"),
                  {QStringLiteral("-r"), QStringLiteral("-f"), QStringLiteral("Archive.pax")}, work)
             .ok()) {
        dialogs.message(QStringLiteral("Failure unpaxing Archive.pax! "));
        return false;
    }

    // The destination names the file itself: were appf missing, cp would otherwise create a file
    // called Branwick in its place.
    if (!runner
             .run(QStringLiteral("cp"),
                  {QStringLiteral("-f"), QStringLiteral("-p"), QStringLiteral("--"),
                   QStringLiteral("Library/Frameworks/Abracode.framework/Versions/A/Support/plister"),
                   appf + QStringLiteral("/plister")},
                  work)
             .ok()) {
        dialogs.message(QStringLiteral("Failure copying plister to Application Support/Branwick"));
        return false;
    }
    return true;
}
