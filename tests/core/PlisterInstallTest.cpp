// The whole download and install of plister at start-up, on archives good and bad, served or not.
#include "OmcArchive.h"

#include "app/PlisterDownload.h"
#include "app/PlisterInstaller.h"
#include "app/Startup.h"
#include "platform/Platform.h"
#include "support/LocalHttpServer.h"
#include "support/QtPrinters.h"
#include "support/TestSandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

namespace
{

using Package = OmcArchive::Package;
using Payload = OmcArchive::Payload;

// The message expected whenever the download itself is refused: a wrong digest, no digest, an HTTP
// error or no server.
const QString downloadFailure = QStringLiteral("curl failure downloading OMC.zip");
// Shown after the installer's own message whenever plister ends up not installed.
const QString caller = QStringLiteral("Unable to download plister. Functionality will be impaired!");

// How the archive is offered: served over local HTTP, served with status 404, served as HTML bytes
// that are no zip, at a URL where nothing listens, or as a file URL to the built archive.
enum class Serve { Archive, Http404, Garbage, NothingListens, FileUrl };
// The digest given to the download: the SHA-256 of the served bytes, the SHA-256 of other bytes,
// or none.
enum class Digest { Right, Wrong, None };

// One install attempt: packages and otherFiles make the archive, serve and digest say how it is
// offered, and programs is the exact order of programs the runner must record.
struct InstallCase {
    const char* label;
    QList<Package> packages;
    QStringList otherFiles;
    Serve serve;
    Digest digest;
    QString message;   // the installer's message; "@" stands for the attempt's folder, shell-escaped
    QByteArray result; // the installed plister; empty when nothing may be installed
    QStringList programs;
};

// The programs of a full attempt, in order. cp appears twice: once to copy the payload out of the
// package (checked below as the fourth call) and once to copy plister into place.
const QStringList allTools = {QStringLiteral("curl"), QStringLiteral("unzip"),  QStringLiteral("ls"),
                              QStringLiteral("cp"),   QStringLiteral("gunzip"), QStringLiteral("pax"),
                              QStringLiteral("cp")};

// Failed cases list programs only up to the step that failed, so each shows that later steps never
// ran. first_package_by_name expects "one" although its package is listed second, since packages
// are taken by sorted name. garbage_with_its_own_digest passes verification and fails only at
// unzip.
const InstallCase installCases[] = {
    {"installs_from_http",
     {{QStringLiteral("OMC.pkg"), Payload::Good, OmcArchive::toolScript(QStringLiteral("one"))}},
     {},
     Serve::Archive,
     Digest::Right,
     {},
     OmcArchive::toolScript(QStringLiteral("one")),
     allTools},
    {"installs_from_a_file_url",
     {{QStringLiteral("OMC.pkg"), Payload::Good, OmcArchive::toolScript(QStringLiteral("one"))}},
     {},
     Serve::FileUrl,
     Digest::Right,
     {},
     OmcArchive::toolScript(QStringLiteral("one")),
     allTools},
    {"package_name_with_blanks",
     {{QStringLiteral("OMC 2.pkg"), Payload::Good, OmcArchive::toolScript(QStringLiteral("blank"))}},
     {},
     Serve::Archive,
     Digest::Right,
     {},
     OmcArchive::toolScript(QStringLiteral("blank")),
     allTools},
    {"first_package_by_name",
     {{QStringLiteral("OMC-2.pkg"), Payload::Good, OmcArchive::toolScript(QStringLiteral("two"))},
      {QStringLiteral("OMC-1.pkg"), Payload::Good, OmcArchive::toolScript(QStringLiteral("one"))}},
     {},
     Serve::Archive,
     Digest::Right,
     {},
     OmcArchive::toolScript(QStringLiteral("one")),
     allTools},
    {"digest_mismatch_is_never_unpacked",
     {{QStringLiteral("OMC.pkg"), Payload::Good, OmcArchive::toolScript(QStringLiteral("one"))}},
     {},
     Serve::Archive,
     Digest::Wrong,
     downloadFailure,
     {},
     {QStringLiteral("curl")}},
    {"no_digest_configured",
     {{QStringLiteral("OMC.pkg"), Payload::Good, OmcArchive::toolScript(QStringLiteral("one"))}},
     {},
     Serve::Archive,
     Digest::None,
     downloadFailure,
     {},
     {QStringLiteral("curl")}},
    {"http_error_fails_even_with_the_right_bytes",
     {{QStringLiteral("OMC.pkg"), Payload::Good, OmcArchive::toolScript(QStringLiteral("one"))}},
     {},
     Serve::Http404,
     Digest::Right,
     downloadFailure,
     {},
     {QStringLiteral("curl")}},
    {"server_down",
     {{QStringLiteral("OMC.pkg"), Payload::Good, OmcArchive::toolScript(QStringLiteral("one"))}},
     {},
     Serve::NothingListens,
     Digest::Right,
     downloadFailure,
     {},
     {QStringLiteral("curl")}},
    {"garbage_with_its_own_digest",
     {},
     {},
     Serve::Garbage,
     Digest::Right,
     QStringLiteral("Failure unzipping @/OMC.zip"),
     {},
     {QStringLiteral("curl"), QStringLiteral("unzip")}},
    {"no_package_in_the_archive",
     {},
     {QStringLiteral("ReadMe.txt"), QStringLiteral("OMC.pkg.txt")},
     Serve::Archive,
     Digest::Right,
     QStringLiteral("Failure unzipping @/OMC.zip"),
     {},
     {QStringLiteral("curl"), QStringLiteral("unzip")}},
    {"package_without_payload",
     {{QStringLiteral("OMC Installer.pkg"), Payload::Missing, {}}},
     {},
     Serve::Archive,
     Digest::Right,
     QStringLiteral("Failure copying Archive.pax.gz from OMC Installer.pkg"),
     {},
     {QStringLiteral("curl"), QStringLiteral("unzip"), QStringLiteral("ls"), QStringLiteral("cp")}},
    {"payload_not_compressed",
     {{QStringLiteral("OMC.pkg"), Payload::NotGzip, {}}},
     {},
     Serve::Archive,
     Digest::Right,
     QStringLiteral("Failure gunzipping Archive.pax.gz! "),
     {},
     {QStringLiteral("curl"), QStringLiteral("unzip"), QStringLiteral("ls"), QStringLiteral("cp"),
      QStringLiteral("gunzip")}},
    {"payload_not_an_archive",
     {{QStringLiteral("OMC.pkg"), Payload::NotPax, {}}},
     {},
     Serve::Archive,
     Digest::Right,
     QStringLiteral("Failure unpaxing Archive.pax! "),
     {},
     {QStringLiteral("curl"), QStringLiteral("unzip"), QStringLiteral("ls"), QStringLiteral("cp"),
      QStringLiteral("gunzip"), QStringLiteral("pax")}},
    {"payload_without_plister",
     {{QStringLiteral("OMC.pkg"), Payload::WithoutPlister, {}}},
     {},
     Serve::Archive,
     Digest::Right,
     QStringLiteral("Failure copying plister to Application Support/Branwick"),
     {},
     allTools},
};

class PlisterInstall : public ::testing::TestWithParam<InstallCase>
{
};

// Runs the whole start-up with the user accepting the download, as Branwick does it.
TEST_P(PlisterInstall, InstallsOnlyAVerifiedArchive)
{
    TestSandbox sandbox;
    const InstallCase& c = GetParam();
    TestSandbox::writeFile(sandbox.macrosFolder() + QStringLiteral("/Macros_A.plist"), "<plist/>");
    const QString scratch = sandbox.root() + QStringLiteral("/maker");
    // Garbage serves HTML bytes; every other case builds a zip in the scratch folder, which leaves
    // it there as OMC.zip for the file URL case.
    const QByteArray archive = c.serve == Serve::Garbage
                                   ? QByteArray("<html>not a zip</html>")
                                   : OmcArchive::build(scratch, c.packages, c.otherFiles);

    // A server exists only for served cases; closed gives a URL on which nothing answers.
    std::unique_ptr<LocalHttpServer> server;
    LocalHttpServer::ClosedPort closed;
    PlisterDownload download;
    switch (c.serve) {
    case Serve::Archive:
    case Serve::Garbage:
        server = std::make_unique<LocalHttpServer>(archive);
        download.url = server->url(QStringLiteral("free/cmworkshop/OMC.zip"));
        break;
    case Serve::Http404:
        server = std::make_unique<LocalHttpServer>(archive, 404);
        download.url = server->url(QStringLiteral("free/cmworkshop/OMC.zip"));
        break;
    case Serve::NothingListens:
        download.url = closed.url(QStringLiteral("free/cmworkshop/OMC.zip"));
        break;
    case Serve::FileUrl:
        download.url = QUrl::fromLocalFile(scratch + QStringLiteral("/OMC.zip")).toString();
        break;
    }
    // The right digest is upper-case hex of the served bytes, so letter case must not matter to
    // the check; the wrong one hashes the archive plus one extra byte.
    download.digest = c.digest == Digest::Right  ? OmcArchive::sha256(archive).toUpper()
                      : c.digest == Digest::None ? QString()
                                                 : OmcArchive::sha256(archive + "x");
    // One yes answers the offer to download.
    sandbox.dialogs.yesNoAnswers = {true};

    // Start-up must return a context even when the install fails; the plister in it then has no
    // path.
    const std::optional<AppContext> context = Startup::run(download, sandbox.folders(), sandbox.runner);
    ASSERT_TRUE(context);

    // The folder curl ran in is this attempt's folder; every recorded call must have run there,
    // and it must be gone afterwards.
    const QString work = sandbox.runner.workingFolderOf(QStringLiteral("curl"));
    ASSERT_FALSE(work.isEmpty());
    const QString installed = sandbox.folders().applicationData() + QStringLiteral("/Branwick/plister");
    EXPECT_EQ(sandbox.runner.programs(), c.programs);
    if (c.result.isEmpty()) {
        QString message = c.message;
        // The "@" placeholder becomes the attempt folder in shell-escaped form, as the installer
        // writes it.
        message.replace(QLatin1Char('@'), FileRef(work).shellPath());
        // The installer's message first, then the caller's notice, and nothing else.
        EXPECT_EQ(sandbox.dialogs.messages, (QStringList{message, caller}));
        EXPECT_FALSE(QFileInfo::exists(installed));
        EXPECT_FALSE(context->plister.isInstalled());
        EXPECT_TRUE(context->plister.path().isEmpty());
    } else {
        EXPECT_TRUE(sandbox.dialogs.messages.isEmpty()) << sandbox.dialogs.messages.join(" / ").toStdString();
        EXPECT_EQ(TestSandbox::readFile(installed), c.result);
        // The copied tool must also be executable.
        EXPECT_TRUE(QFileInfo(installed).isExecutable());
        EXPECT_TRUE(context->plister.isInstalled());
        EXPECT_EQ(context->plister.path(), installed);
    }
    // Refused downloads are not unpacked (only the programs above ran), and every attempt's folder goes
    // afterwards with the download and whatever was unpacked into it.
    EXPECT_FALSE(QFileInfo::exists(work)) << work.toStdString();
    if (server) {
        // One request only: the download is fetched once, with no retry.
        EXPECT_EQ(server->requests(), 1);
    }
    for (const ScriptedProcessRunner::Call& call : sandbox.runner.calls) {
        EXPECT_EQ(call.workingFolder, work) << call.program.toStdString();
    }
    // The package reached cp as one argument, blanks and all, and it was the first by name.
    if (c.programs.size() >= 4) {
        // Package names are sorted, and the first is the one the installer must pick.
        QStringList names;
        for (const Package& package : c.packages)
            names << package.name;
        names.sort();
        // The fourth call is the cp of the package payload; "--" ends the options, and the package
        // path, blanks and all, arrives as a single argument.
        const ScriptedProcessRunner::Call& copy = sandbox.runner.calls[3];
        EXPECT_EQ(copy.args, (QStringList{QStringLiteral("-f"), QStringLiteral("-p"), QStringLiteral("--"),
                                          names.first() + QStringLiteral("/Contents/Archive.pax.gz"),
                                          QStringLiteral("Archive.pax.gz")}));
    }
}

// Each instance is named by its label.
INSTANTIATE_TEST_SUITE_P(Archives, PlisterInstall, ::testing::ValuesIn(installCases),
                         [](const ::testing::TestParamInfo<InstallCase>& info) { return info.param.label; });

} // namespace
