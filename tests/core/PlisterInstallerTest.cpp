/*
 * Drives plister installation through the whole start-up and through the installer itself, using
 * archives built on the spot with zip, gzip and pax and served by a local HTTP server, as a file
 * URL or from a port with nothing listening. Each InstallCase row gives the archive's packages,
 * how it is served and which digest is set, then the expected message, installed script and
 * programs run, in order. The installer reads its location, digest and support folder from the
 * AppContext globals, so every test sets them before calling. The sandbox's runner keeps a record
 * of each program call, which workingFolderOf and programsRun read back. A failed case must leave
 * no plister installed and AppContext reporting none.
 */
#include "app/PlisterInstaller.h"
#include "app/AppContext.h"
#include "app/Startup.h"

#include "platform/Platform.h"
#include "support/LocalHttpServer.h"
#include "support/QtPrinters.h"
#include "support/TestSandbox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace
{

// Where plister sits inside the framework in a package's payload; buildArchive writes the tool
// there only for Payload::Good.
const QString plisterPath =
    QStringLiteral("Library/Frameworks/Abracode.framework/Versions/A/Support/plister");
// Expected for every case stopped at the download step: a wrong or empty digest, an HTTP error, or
// no server at all.
const QString downloadFailure = QStringLiteral("curl failure downloading OMC.zip");
// The start-up's own message, which follows the installer's message whenever installation fails.
const QString caller = QStringLiteral("Unable to download plister. Functionality will be impaired!");

// What a package's Contents folder holds.
enum class Payload { Good, Missing, NotGzip, NotPax, WithoutPlister };

// One .pkg folder in the built zip: its name, what its Contents holds, and the script that becomes
// plister when the payload is Good.
struct Package {
    QString name;
    Payload payload = Payload::Good;
    QByteArray tool; // the plister script inside the payload
};

// Runs a tool in the given folder and fails the test if it takes more than 30 seconds or exits
// non-zero; merging the channels puts the tool's error text into that failure message.
void run(const QString& program, const QStringList& args, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    ASSERT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    ASSERT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAll().toStdString();
}

// A shell script that prints its label, so the installed copy shows which package it came from.
QByteArray toolScript(const QString& label)
{
    return "#!/bin/sh\necho plister " + label.toUtf8() + " \"$@\"\n";
}

// Builds OMC.zip the way its maker lays it out: OMC.pkg/Contents/Archive.pax.gz, a gzipped pax
// archive holding the framework with plister among its support files.
QByteArray buildArchive(const QString& scratch, const QList<Package>& packages,
                        const QStringList& otherFiles = {})
{
    // Everything to be zipped is laid out under stage; each package builds its payload in its own
    // payloadN folder beside it, numbered from 1, so two packages never share one.
    const QString stage = scratch + QStringLiteral("/stage");
    QDir().mkpath(stage);
    int number = 0;
    for (const Package& package : packages) {
        const QString contents = stage + QStringLiteral("/") + package.name + QStringLiteral("/Contents");
        QDir().mkpath(contents);
        const QString payload = scratch + QStringLiteral("/payload%1").arg(++number);
        const QString gz = contents + QStringLiteral("/Archive.pax.gz");
        switch (package.payload) {
        // Only an Info.plist and no Archive.pax.gz; continue skips the gzip step below.
        case Payload::Missing:
            TestSandbox::writeFile(contents + QStringLiteral("/Info.plist"), "<plist/>");
            continue;
        // Text where the gzip file belongs; continue keeps gzip from replacing it with a real one.
        case Payload::NotGzip:
            TestSandbox::writeFile(gz, "plain text, not compressed");
            continue;
        // Plain text named Archive.pax; break lets gzip compress it, so gunzip succeeds and pax is
        // the step that fails.
        case Payload::NotPax:
            TestSandbox::writeFile(payload + QStringLiteral("/Archive.pax"), "plain text, no archive");
            break;
        // A valid pax archive of the framework with no plister in it, so every step runs and only
        // the final copy fails.
        case Payload::WithoutPlister:
            TestSandbox::writeFile(
                payload + QStringLiteral("/Library/Frameworks/Abracode.framework/Info.plist"), "<plist/>");
            run(QStringLiteral("pax"),
                {QStringLiteral("-w"), QStringLiteral("-f"), QStringLiteral("Archive.pax"),
                 QStringLiteral("Library")},
                payload);
            break;
        case Payload::Good: {
            // Mode 0755 is set before pax stores the file; the success cases expect the installed
            // copy to be executable.
            const QString tool =
                TestSandbox::writeFile(payload + QStringLiteral("/") + plisterPath, package.tool);
            ::chmod(QFile::encodeName(tool).constData(), 0755);
            run(QStringLiteral("pax"),
                {QStringLiteral("-w"), QStringLiteral("-f"), QStringLiteral("Archive.pax"),
                 QStringLiteral("Library")},
                payload);
            break;
        }
        }
        // -n leaves the original name and time out of the gzip header; gzip replaces Archive.pax
        // with Archive.pax.gz, which is then moved into the package's Contents.
        run(QStringLiteral("gzip"), {QStringLiteral("-n"), QStringLiteral("Archive.pax")}, payload);
        QFile::rename(payload + QStringLiteral("/Archive.pax.gz"), gz);
    }
    // Entries are zipped in the order given, not sorted: first_package_by_name lists OMC-2.pkg
    // before OMC-1.pkg, so the installer has to pick by name rather than by position.
    QStringList entries;
    for (const Package& package : packages)
        entries << package.name;
    // Loose files beside the packages, such as ReadMe.txt or OMC.pkg.txt, which must not be taken
    // for a package.
    for (const QString& name : otherFiles) {
        TestSandbox::writeFile(stage + QStringLiteral("/") + name, "read me");
        entries << name;
    }
    const QString zip = scratch + QStringLiteral("/OMC.zip");
    // Run inside stage so the zip's entries are the package names alone, without the scratch path.
    run(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), QStringLiteral("-r"), zip} + entries, stage);
    return TestSandbox::readFile(zip);
}

// Lowercase hex of the SHA-256; the parameterized test also hands the installer the uppercase
// form.
QString sha256(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

// The private folder of the installer's attempt: where it ran curl.
QString workingFolderOf(const TestSandbox& sandbox)
{
    // The first curl call decides; an empty result means curl never ran, which the callers assert
    // against.
    for (const ScriptedProcessRunner::Call& call : sandbox.runner.calls) {
        if (call.program == QStringLiteral("curl"))
            return call.workingFolder;
    }
    return {};
}

// Program names of every recorded call in the order they ran, the start-up's own included.
QStringList programsRun(const TestSandbox& sandbox)
{
    QStringList programs;
    for (const ScriptedProcessRunner::Call& call : sandbox.runner.calls)
        programs << call.program;
    return programs;
}

// How the archive reaches curl: served normally, served with status 404, replaced by HTML text,
// from a port nobody listens on, or as a file: URL to the built zip.
enum class Serve { Archive, Http404, Garbage, NothingListens, FileUrl };
// Right is the archive's own digest in uppercase, Wrong the digest of other bytes, None an empty
// setting.
enum class Digest { Right, Wrong, None };

// One row of the table; label becomes the name of the test instance.
struct InstallCase {
    const char* label;
    QList<Package> packages;
    QStringList otherFiles;
    Serve serve;
    Digest digest;
    QString message;   // the installer's message; "@" stands for the attempt's folder, shell-escaped
    QByteArray result; // the installed plister; empty when nothing may be installed
    // Programs expected in order, before the start-up's /usr/bin/pgrep.
    QStringList programs;
};

// The programs of an attempt that gets as far as copying plister out, in order; cp appears twice,
// once for the payload and once for plister.
const QStringList allTools = {QStringLiteral("curl"), QStringLiteral("unzip"),  QStringLiteral("ls"),
                              QStringLiteral("cp"),   QStringLiteral("gunzip"), QStringLiteral("pax"),
                              QStringLiteral("cp")};

// A failing case stops at the program that fails, so its programs list ends there and its message
// names that step; cases with a result must succeed and show no message.
const InstallCase installCases[] = {
    {"installs_from_http",
     {{QStringLiteral("OMC.pkg"), Payload::Good, toolScript(QStringLiteral("one"))}},
     {},
     Serve::Archive,
     Digest::Right,
     {},
     toolScript(QStringLiteral("one")),
     allTools},
    {"installs_from_a_file_url",
     {{QStringLiteral("OMC.pkg"), Payload::Good, toolScript(QStringLiteral("one"))}},
     {},
     Serve::FileUrl,
     Digest::Right,
     {},
     toolScript(QStringLiteral("one")),
     allTools},
    {"package_name_with_blanks",
     {{QStringLiteral("OMC 2.pkg"), Payload::Good, toolScript(QStringLiteral("blank"))}},
     {},
     Serve::Archive,
     Digest::Right,
     {},
     toolScript(QStringLiteral("blank")),
     allTools},
    {"first_package_by_name",
     {{QStringLiteral("OMC-2.pkg"), Payload::Good, toolScript(QStringLiteral("two"))},
      {QStringLiteral("OMC-1.pkg"), Payload::Good, toolScript(QStringLiteral("one"))}},
     {},
     Serve::Archive,
     Digest::Right,
     {},
     toolScript(QStringLiteral("one")),
     allTools},
    {"digest_mismatch_is_never_unpacked",
     {{QStringLiteral("OMC.pkg"), Payload::Good, toolScript(QStringLiteral("one"))}},
     {},
     Serve::Archive,
     Digest::Wrong,
     downloadFailure,
     {},
     {QStringLiteral("curl")}},
    {"no_digest_configured",
     {{QStringLiteral("OMC.pkg"), Payload::Good, toolScript(QStringLiteral("one"))}},
     {},
     Serve::Archive,
     Digest::None,
     downloadFailure,
     {},
     {QStringLiteral("curl")}},
    {"http_error_fails_even_with_the_right_bytes",
     {{QStringLiteral("OMC.pkg"), Payload::Good, toolScript(QStringLiteral("one"))}},
     {},
     Serve::Http404,
     Digest::Right,
     downloadFailure,
     {},
     {QStringLiteral("curl")}},
    {"server_down",
     {{QStringLiteral("OMC.pkg"), Payload::Good, toolScript(QStringLiteral("one"))}},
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
    // Garbage skips building, so nothing is written under scratch and the server sends HTML text
    // whose digest still matches.
    const QByteArray archive = c.serve == Serve::Garbage ? QByteArray("<html>not a zip</html>")
                                                         : buildArchive(scratch, c.packages, c.otherFiles);

    // Stays null unless a server is needed; the request count check below relies on that.
    std::unique_ptr<LocalHttpServer> server;
    // A port with nothing listening, used only by the server-down case.
    LocalHttpServer::ClosedPort closed;
    switch (c.serve) {
    case Serve::Archive:
    case Serve::Garbage:
        server = std::make_unique<LocalHttpServer>(archive);
        AppContext::plisterUrl = server->url(QStringLiteral("free/cmworkshop/OMC.zip"));
        break;
    case Serve::Http404:
        server = std::make_unique<LocalHttpServer>(archive, 404);
        AppContext::plisterUrl = server->url(QStringLiteral("free/cmworkshop/OMC.zip"));
        break;
    case Serve::NothingListens:
        AppContext::plisterUrl = closed.url(QStringLiteral("free/cmworkshop/OMC.zip"));
        break;
    case Serve::FileUrl:
        // Points curl at the zip that buildArchive left in scratch.
        AppContext::plisterUrl = QUrl::fromLocalFile(scratch + QStringLiteral("/OMC.zip")).toString();
        break;
    }
    // The uppercase form checks that the installer accepts hex digits in either case; Wrong hashes
    // the archive plus one byte, so it never matches what is served.
    AppContext::plisterDigest = c.digest == Digest::Right  ? sha256(archive).toUpper()
                                : c.digest == Digest::None ? QString()
                                                           : sha256(archive + "x");
    // Answers yes to the start-up's question, standing for the user accepting the download.
    sandbox.dialogs.yesNoAnswers = {true};

    // Start-up succeeds even when plister cannot be installed; the failure shows only in the
    // messages and in AppContext.
    EXPECT_TRUE(Startup::run());

    const QString work = workingFolderOf(sandbox);
    ASSERT_FALSE(work.isEmpty());
    const QString installed = AppContext::supportFolder + QStringLiteral("/plister");
    // The start-up runs /usr/bin/pgrep after the installer's last program, whatever the outcome.
    EXPECT_EQ(programsRun(sandbox), c.programs + QStringList{QStringLiteral("/usr/bin/pgrep")});
    if (c.result.isEmpty()) {
        QString message = c.message;
        // For example, "Failure unzipping @/OMC.zip" becomes the attempt's folder in shell-escaped
        // form followed by /OMC.zip.
        message.replace(QLatin1Char('@'), FileRef(work).shellPath());
        EXPECT_EQ(sandbox.dialogs.messages, (QStringList{message, caller}));
        EXPECT_FALSE(QFileInfo::exists(installed));
        EXPECT_FALSE(AppContext::hasPlister);
        EXPECT_TRUE(AppContext::plisterPath.isEmpty());
    } else {
        EXPECT_TRUE(sandbox.dialogs.messages.isEmpty()) << sandbox.dialogs.messages.join(" / ").toStdString();
        EXPECT_EQ(TestSandbox::readFile(installed), c.result);
        EXPECT_TRUE(QFileInfo(installed).isExecutable());
        EXPECT_TRUE(AppContext::hasPlister);
        EXPECT_EQ(AppContext::plisterPath, installed);
    }
    if (c.programs.size() == 1) {
        // Refused downloads are not unpacked: the attempt's folder holds at most the download.
        const QStringList left = QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_TRUE(left.isEmpty() || left == QStringList{QStringLiteral("OMC.zip")})
            << left.join(", ").toStdString();
    }
    // Exactly one request per run, so the installer neither retries nor fetches twice; the
    // closed-port and file URL cases have no server and skip this.
    if (server) {
        EXPECT_EQ(server->requests(), 1);
    }
    // Every installer program runs in the attempt's folder; pgrep belongs to the start-up and is
    // left out.
    for (const ScriptedProcessRunner::Call& call : sandbox.runner.calls) {
        if (call.program != QStringLiteral("/usr/bin/pgrep")) {
            EXPECT_EQ(call.workingFolder, work) << call.program.toStdString();
        }
    }
    // The package reached cp as one argument, blanks and all, and it was the first by name.
    if (c.programs.size() >= 4) {
        // Four or more programs means cp was reached, and every such case has at least one
        // package, so names is never empty here.
        QStringList names;
        for (const Package& package : c.packages)
            names << package.name;
        names.sort();
        // calls[3] is the fourth program, cp, after curl, unzip and ls. In first_package_by_name
        // the sorted names are OMC-1.pkg then OMC-2.pkg, so the source must be
        // OMC-1.pkg/Contents/Archive.pax.gz; the -- stops a name beginning with a dash from being
        // read as an option.
        const ScriptedProcessRunner::Call& copy = sandbox.runner.calls[3];
        EXPECT_EQ(copy.args, (QStringList{QStringLiteral("-f"), QStringLiteral("-p"), QStringLiteral("--"),
                                          names.first() + QStringLiteral("/Contents/Archive.pax.gz"),
                                          QStringLiteral("Archive.pax.gz")}));
    }
}

// Names each instance after its label, for example
// Archives/PlisterInstall.InstallsOnlyAVerifiedArchive/installs_from_http.
INSTANTIATE_TEST_SUITE_P(Archives, PlisterInstall, ::testing::ValuesIn(installCases),
                         [](const ::testing::TestParamInfo<InstallCase>& info) { return info.param.label; });

// Calls the installer directly, twice, with a planted archive and package already in the shared
// temporary folder; each attempt needs its own owner-only folder directly inside the shared one,
// and the installed tool must be the real one.
TEST(PlisterInstallerSafety, EachAttemptUsesAFreshPrivateFolder)
{
    TestSandbox sandbox;
    const QString shared = sandbox.folders().temporary();
    // Files another user could leave in the shared temporary folder: a package that sorts first and a
    // download that unzip -n would keep.
    const QByteArray planted =
        buildArchive(sandbox.root() + QStringLiteral("/planted"),
                     {{QStringLiteral("OMC-0.pkg"), Payload::Good, toolScript("planted")}});
    const QByteArray real = buildArchive(sandbox.root() + QStringLiteral("/maker"),
                                         {{QStringLiteral("OMC-1.pkg"), Payload::Good, toolScript("real")}});
    TestSandbox::writeFile(shared + QStringLiteral("/OMC.zip"), planted);
    // The planted package's folder moves into the shared folder, where OMC-0.pkg sorts before the
    // real OMC-1.pkg and must still be ignored.
    QDir().rename(sandbox.root() + QStringLiteral("/planted/stage/OMC-0.pkg"),
                  shared + QStringLiteral("/OMC-0.pkg"));

    LocalHttpServer server(real);
    AppContext::plisterUrl = server.url(QStringLiteral("OMC.zip"));
    AppContext::plisterDigest = sha256(real);
    AppContext::supportFolder = sandbox.folders().applicationData() + QStringLiteral("/Branwick");
    // Created up front, because install() fails rather than create the support folder, as a later
    // test shows.
    ASSERT_TRUE(QDir().mkpath(AppContext::supportFolder));

    QStringList folders;
    for (int attempt = 0; attempt < 2; ++attempt) {
        sandbox.runner.calls.clear();
        EXPECT_TRUE(PlisterInstaller::install());
        const QString work = workingFolderOf(sandbox);
        folders << work;
        EXPECT_EQ(QFileInfo(work).absolutePath(), shared);
        struct stat info {
        };
        // Here the attempt's folder still exists after install() returns, so its type and mode are
        // checked directly.
        ASSERT_EQ(::stat(QFile::encodeName(work).constData(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        // Owner read, write and search only; group and others get nothing.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        for (const ScriptedProcessRunner::Call& call : sandbox.runner.calls)
            EXPECT_EQ(call.workingFolder, work) << call.program.toStdString();
    }
    // Two attempts in a row must not reuse a folder name.
    EXPECT_NE(folders[0], folders[1]);
    EXPECT_EQ(TestSandbox::readFile(AppContext::supportFolder + QStringLiteral("/plister")),
              toolScript("real"));
    EXPECT_TRUE(sandbox.dialogs.messages.isEmpty());
}

// Special folders whose temporary folder has a blank in its path.
class BlankTemporaryFolders : public SandboxFolders
{
public:
    using SandboxFolders::SandboxFolders;
    // home() plus "/tmp dir", so every path inside the attempt's folder contains a blank.
    QString temporary() const override { return home() + QStringLiteral("/tmp dir"); }
};

TEST(PlisterInstallerSafety, MessagesNameTheAttemptsFolderShellEscaped)
{
    TestSandbox sandbox;
    BlankTemporaryFolders folders(sandbox.root());
    ASSERT_TRUE(QDir().mkpath(folders.temporary()));
    // Gives the blank folders to the platform layer; the check below confirms the attempt's folder
    // is then made under tmp dir.
    Platform::install(&folders, nullptr, nullptr);
    // These bytes start with the zip signature PK but are no zip; their matching digest lets them
    // through to unzip, which fails.
    LocalHttpServer server("PK not really");
    AppContext::plisterUrl = server.url(QStringLiteral("OMC.zip"));
    AppContext::plisterDigest = sha256("PK not really");

    EXPECT_FALSE(PlisterInstaller::install());

    const QString work = workingFolderOf(sandbox);
    ASSERT_TRUE(work.startsWith(folders.temporary() + QStringLiteral("/")));
    const QString escaped = sandbox.root() + QStringLiteral("/home/tmp\\ dir/") + QFileInfo(work).fileName();
    EXPECT_EQ(sandbox.dialogs.messages,
              QStringList{QStringLiteral("Failure unzipping ") + escaped + QStringLiteral("/OMC.zip")});
}

TEST(PlisterInstallerSafety, MissingDestinationFolderFailsWithoutMakingAFile)
{
    TestSandbox sandbox;
    const QByteArray archive = buildArchive(sandbox.root() + QStringLiteral("/maker"),
                                            {{QStringLiteral("OMC.pkg"), Payload::Good, toolScript("one")}});
    LocalHttpServer server(archive);
    AppContext::plisterUrl = server.url(QStringLiteral("OMC.zip"));
    AppContext::plisterDigest = sha256(archive);
    // The support folder is set but never created, so download and unpacking succeed and copying
    // plister is the step that fails.
    AppContext::supportFolder = sandbox.folders().applicationData() + QStringLiteral("/Branwick");

    EXPECT_FALSE(PlisterInstaller::install());

    EXPECT_EQ(sandbox.dialogs.messages,
              QStringList{QStringLiteral("Failure copying plister to Application Support/Branwick")});
    // Nothing is made in its place, neither a folder nor a file of that name.
    EXPECT_FALSE(QFileInfo::exists(AppContext::supportFolder));
}

TEST(PlisterInstallerSafety, LocationThatLooksLikeAnOptionStaysALocation)
{
    TestSandbox sandbox;
    // curl is scripted rather than run, so nothing is fetched and only the arguments it was given
    // are checked.
    sandbox.runner.script(QStringLiteral("curl"), 3);
    AppContext::plisterUrl = QStringLiteral("-K/etc/passwd");
    AppContext::plisterDigest = sha256("");

    EXPECT_FALSE(PlisterInstaller::install());

    EXPECT_EQ(sandbox.dialogs.messages, QStringList{downloadFailure});
    // The failed download ends the attempt, so no program after curl runs.
    ASSERT_EQ(sandbox.runner.calls.size(), 1);
    const QStringList args = sandbox.runner.calls[0].args;
    // -q must come first for curl to skip ~/.curlrc, which could turn certificate checks off.
    EXPECT_EQ(args.first(), QStringLiteral("-q"));
    // The location must be the word right after --url, so curl reads it as a location even though
    // it begins with a dash.
    const int url = args.indexOf(QStringLiteral("--url"));
    ASSERT_GE(url, 0);
    EXPECT_EQ(args.value(url + 1), AppContext::plisterUrl);
}

} // namespace
