// What the plister installer does against planted files, odd folders and odd download locations.
#include "OmcArchive.h"

#include "app/PlisterInstaller.h"
#include "app/Startup.h"
#include "platform/QtProcessRunner.h"
#include "support/LocalHttpServer.h"
#include "support/QtPrinters.h"
#include "support/TestSandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace
{

using Package = OmcArchive::Package;
using Payload = OmcArchive::Payload;

// The only message expected when curl's download fails, as in the option-like location test.
const QString downloadFailure = QStringLiteral("curl failure downloading OMC.zip");

// What a program run in the installer's work folder found there.
struct WorkFolderSeen {
    // The folder unzip was started in, compared later with the folder curl ran in.
    QString path;
    // Stays false when stat fails, so a missing folder fails the check.
    bool isFolder = false;
    // Permission and special bits only (st_mode & 07777), so 0700 means owner-only access with no
    // setuid, setgid or sticky bit; stays 0 when stat fails.
    unsigned mode = 0;
    // Whether the download was already in the work folder when unzip started.
    bool holdsArchive = false;
};

// Runs the installer twice against a shared temporary folder seeded with another archive and
// package, and checks that each attempt gets its own owner-only folder there, that nothing planted
// is used, and that the folder is gone once install() returns.
TEST(PlisterInstallerSafety, EachAttemptUsesAFreshPrivateFolderRemovedAfterwards)
{
    TestSandbox sandbox;
    const QString shared = sandbox.folders().temporary();
    // Files another user could leave in the shared temporary folder: a package that sorts first and a
    // download that unzip -n would keep.
    const QByteArray planted =
        OmcArchive::build(sandbox.root() + QStringLiteral("/planted"),
                          {{QStringLiteral("OMC-0.pkg"), Payload::Good, OmcArchive::toolScript("planted")}});
    const QByteArray real =
        OmcArchive::build(sandbox.root() + QStringLiteral("/maker"),
                          {{QStringLiteral("OMC-1.pkg"), Payload::Good, OmcArchive::toolScript("real")}});
    // A stray OMC.zip in the shared folder: if unzip worked there with -n, it would keep these
    // bytes in place of the download.
    TestSandbox::writeFile(shared + QStringLiteral("/OMC.zip"), planted);
    // Moves the planted package's folder into the shared folder, where OMC-0.pkg sorts before the
    // real OMC-1.pkg; the installed tool must still be the real one.
    QDir().rename(sandbox.root() + QStringLiteral("/planted/stage/OMC-0.pkg"),
                  shared + QStringLiteral("/OMC-0.pkg"));

    // unzip looks at its folder while the installation runs, then does its real work.
    WorkFolderSeen seen;
    // The folder is removed once install() returns, so its state can only be seen during the run;
    // this script records it, then runs the real unzip so the installation carries on.
    sandbox.runner.script(QStringLiteral("unzip"), [&seen](const ScriptedProcessRunner::Call& call) {
        seen.path = call.workingFolder;
        struct stat info {
        };
        if (::stat(QFile::encodeName(call.workingFolder).constData(), &info) == 0) {
            seen.isFolder = S_ISDIR(info.st_mode);
            seen.mode = info.st_mode & 07777;
        }
        seen.holdsArchive = QFileInfo::exists(call.workingFolder + QStringLiteral("/OMC.zip"));
        return QtProcessRunner().run(call.program, call.args, call.workingFolder);
    });

    LocalHttpServer server(real);
    const QString support = sandbox.folders().applicationData() + QStringLiteral("/Branwick");
    // The digest is that of the served bytes, so the download is accepted and the attempt goes on
    // to unpacking.
    const PlisterInstaller installer({server.url(QStringLiteral("OMC.zip")), OmcArchive::sha256(real)},
                                     support, shared, sandbox.runner);
    // The support folder has to exist first; the missing-folder test shows install() does not
    // create it.
    ASSERT_TRUE(QDir().mkpath(support));

    QStringList folders;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Clearing the calls and the observation keeps each attempt's checks from seeing the one
        // before.
        sandbox.runner.calls.clear();
        seen = {};
        EXPECT_TRUE(installer.install());
        // The attempt's folder is identified by where curl ran.
        const QString work = sandbox.runner.workingFolderOf(QStringLiteral("curl"));
        folders << work;
        // Each work folder sits directly inside the shared temporary folder.
        EXPECT_EQ(QFileInfo(work).absolutePath(), shared);
        for (const ScriptedProcessRunner::Call& call : sandbox.runner.calls)
            EXPECT_EQ(call.workingFolder, work) << call.program.toStdString();
        // Private while the installation ran; gone, archive and unpacked tool with it, once it ended.
        EXPECT_EQ(seen.path, work);
        EXPECT_TRUE(seen.isFolder);
        EXPECT_EQ(seen.mode, 0700u);
        EXPECT_TRUE(seen.holdsArchive);
        EXPECT_FALSE(QFileInfo::exists(work));
    }
    // Two attempts in a row must not reuse a folder name.
    EXPECT_NE(folders[0], folders[1]);
    EXPECT_EQ(TestSandbox::readFile(support + QStringLiteral("/plister")), OmcArchive::toolScript("real"));
    EXPECT_TRUE(sandbox.dialogs.messages.isEmpty());
    // Only what another user left there remains in the shared folder.
    EXPECT_EQ(QDir(shared).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("OMC-0.pkg"), QStringLiteral("OMC.zip")}));
}

// Special folders whose temporary folder has a blank in its path.
class BlankTemporaryFolders : public SandboxFolders
{
public:
    using SandboxFolders::SandboxFolders;
    // home() plus "/tmp dir", so every path inside the attempt's folder contains a blank.
    QString temporary() const override { return home() + QStringLiteral("/tmp dir"); }
};

// With a blank in the temporary folder's path, the failure message must show the folder with that
// blank escaped. The served bytes start with PK and their digest matches, so curl succeeds and
// unzip is the step that fails.
TEST(PlisterInstallerSafety, MessagesNameTheAttemptsFolderShellEscaped)
{
    TestSandbox sandbox;
    BlankTemporaryFolders folders(sandbox.root());
    // The blank folder must exist, because the attempt's folder is made inside it.
    ASSERT_TRUE(QDir().mkpath(folders.temporary()));
    LocalHttpServer server("PK not really");
    const PlisterInstaller installer(
        {server.url(QStringLiteral("OMC.zip")), OmcArchive::sha256("PK not really")},
        sandbox.folders().applicationData() + QStringLiteral("/Branwick"), folders.temporary(),
        sandbox.runner);

    EXPECT_FALSE(installer.install());

    const QString work = sandbox.runner.workingFolderOf(QStringLiteral("curl"));
    ASSERT_TRUE(work.startsWith(folders.temporary() + QStringLiteral("/")));
    const QString escaped = sandbox.root() + QStringLiteral("/home/tmp\\ dir/") + QFileInfo(work).fileName();
    EXPECT_EQ(sandbox.dialogs.messages,
              QStringList{QStringLiteral("Failure unzipping ") + escaped + QStringLiteral("/OMC.zip")});
    EXPECT_FALSE(QFileInfo::exists(work)) << "a failed attempt leaves no work folder behind";
}

// The support folder is never created, so download and unpacking succeed and copying plister
// fails; afterwards the folder must still not exist, not even as a file of that name.
TEST(PlisterInstallerSafety, MissingDestinationFolderFailsWithoutMakingAFile)
{
    TestSandbox sandbox;
    const QByteArray archive =
        OmcArchive::build(sandbox.root() + QStringLiteral("/maker"),
                          {{QStringLiteral("OMC.pkg"), Payload::Good, OmcArchive::toolScript("one")}});
    LocalHttpServer server(archive);
    const QString support = sandbox.folders().applicationData() + QStringLiteral("/Branwick");
    const PlisterInstaller installer({server.url(QStringLiteral("OMC.zip")), OmcArchive::sha256(archive)},
                                     support, sandbox.folders().temporary(), sandbox.runner);

    EXPECT_FALSE(installer.install());

    EXPECT_EQ(sandbox.dialogs.messages,
              QStringList{QStringLiteral("Failure copying plister to Application Support/Branwick")});
    EXPECT_FALSE(QFileInfo::exists(support));
}

TEST(PlisterInstallerSafety, LocationThatLooksLikeAnOptionStaysALocation)
{
    TestSandbox sandbox;
    // curl is scripted rather than run, so the test only inspects the arguments it was given.
    sandbox.runner.script(QStringLiteral("curl"), 3);
    const QString location = QStringLiteral("-K/etc/passwd");
    const PlisterInstaller installer({location, OmcArchive::sha256("")},
                                     sandbox.folders().applicationData() + QStringLiteral("/Branwick"),
                                     sandbox.folders().temporary(), sandbox.runner);

    EXPECT_FALSE(installer.install());

    EXPECT_EQ(sandbox.dialogs.messages, QStringList{downloadFailure});
    // The failed download ends the attempt, so no program after curl runs.
    ASSERT_EQ(sandbox.runner.calls.size(), 1);
    const QStringList args = sandbox.runner.calls[0].args;
    // -q must come first for curl to skip ~/.curlrc, which could turn certificate checks off.
    EXPECT_EQ(args.first(), QStringLiteral("-q"));
    // The location must be the word right after --url, so curl takes "-K/etc/passwd" as a location
    // and not as an option.
    const int url = args.indexOf(QStringLiteral("--url"));
    ASSERT_GE(url, 0);
    EXPECT_EQ(args.value(url + 1), location);
}

} // namespace
