#include "app/PlisterInstaller.h"

#include "platform/Dialogs.h"
#include "platform/FileRef.h"
#include "platform/Platform.h"
#include "platform/ProcessRunner.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

namespace
{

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

PlisterInstaller::PlisterInstaller(const PlisterDownload& download, const QString& supportFolder,
                                   const QString& temporaryFolder, ProcessRunner& runner)
    : m_download(download), m_supportFolder(supportFolder), m_temporaryFolder(temporaryFolder),
      m_runner(runner)
{
}

bool PlisterInstaller::install() const
{
    Dialogs& dialogs = Platform::dialogs();
    ProcessRunner& runner = m_runner;
    const QString archive = QStringLiteral("OMC.zip");
    const QString downloadFailure = QStringLiteral("curl failure downloading ") + archive;

    // A fresh folder that only this user can enter (QTemporaryDir makes it 0700), so that nobody else can
    // place files where the installer unpacks and picks its package; removed with everything in it when the
    // installation ends, however it ends.
    const QTemporaryDir workFolder(m_temporaryFolder + QStringLiteral("/Branwick-plister.XXXXXX"));
    if (!workFolder.isValid()) {
        dialogs.message(downloadFailure);
        return false;
    }
    const QString work = workFolder.path();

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
                                  m_download.url};
    const QString expected = m_download.digest.trimmed().toLower();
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
    const QString package = listing.output.section(QLatin1Char('\n'), 0, 0);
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

    // The destination names the file itself: were the support folder missing, cp would otherwise
    // create a file called Branwick in its place.
    if (!runner
             .run(QStringLiteral("cp"),
                  {QStringLiteral("-f"), QStringLiteral("-p"), QStringLiteral("--"),
                   QStringLiteral("Library/Frameworks/Abracode.framework/Versions/A/Support/plister"),
                   m_supportFolder + QStringLiteral("/plister")},
                  work)
             .ok()) {
        dialogs.message(QStringLiteral("Failure copying plister to Application Support/Branwick"));
        return false;
    }
    return true;
}
