// What the plister installer does against planted files, odd folders and odd download locations.
#include "OmcArchive.h"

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

const QString downloadFailure = QStringLiteral("curl failure downloading OMC.zip");

TEST(PlisterInstallerSafety, EachAttemptUsesAFreshPrivateFolder)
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
    TestSandbox::writeFile(shared + QStringLiteral("/OMC.zip"), planted);
    QDir().rename(sandbox.root() + QStringLiteral("/planted/stage/OMC-0.pkg"),
                  shared + QStringLiteral("/OMC-0.pkg"));

    LocalHttpServer server(real);
    const QString support = sandbox.folders().applicationData() + QStringLiteral("/Branwick");
    const PlisterInstaller installer({server.url(QStringLiteral("OMC.zip")), OmcArchive::sha256(real)},
                                     support);
    ASSERT_TRUE(QDir().mkpath(support));

    QStringList folders;
    for (int attempt = 0; attempt < 2; ++attempt) {
        sandbox.runner.calls.clear();
        EXPECT_TRUE(installer.install());
        const QString work = sandbox.runner.workingFolderOf(QStringLiteral("curl"));
        folders << work;
        EXPECT_EQ(QFileInfo(work).absolutePath(), shared);
        struct stat info {
        };
        ASSERT_EQ(::stat(QFile::encodeName(work).constData(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        for (const ScriptedProcessRunner::Call& call : sandbox.runner.calls)
            EXPECT_EQ(call.workingFolder, work) << call.program.toStdString();
    }
    EXPECT_NE(folders[0], folders[1]);
    EXPECT_EQ(TestSandbox::readFile(support + QStringLiteral("/plister")), OmcArchive::toolScript("real"));
    EXPECT_TRUE(sandbox.dialogs.messages.isEmpty());
}

// Special folders whose temporary folder has a blank in its path.
class BlankTemporaryFolders : public SandboxFolders
{
public:
    using SandboxFolders::SandboxFolders;
    QString temporary() const override { return home() + QStringLiteral("/tmp dir"); }
};

TEST(PlisterInstallerSafety, MessagesNameTheAttemptsFolderShellEscaped)
{
    TestSandbox sandbox;
    BlankTemporaryFolders folders(sandbox.root());
    ASSERT_TRUE(QDir().mkpath(folders.temporary()));
    Platform::install(&folders, nullptr, nullptr);
    LocalHttpServer server("PK not really");
    const PlisterInstaller installer(
        {server.url(QStringLiteral("OMC.zip")), OmcArchive::sha256("PK not really")},
        sandbox.folders().applicationData() + QStringLiteral("/Branwick"));

    EXPECT_FALSE(installer.install());

    const QString work = sandbox.runner.workingFolderOf(QStringLiteral("curl"));
    ASSERT_TRUE(work.startsWith(folders.temporary() + QStringLiteral("/")));
    const QString escaped = sandbox.root() + QStringLiteral("/home/tmp\\ dir/") + QFileInfo(work).fileName();
    EXPECT_EQ(sandbox.dialogs.messages,
              QStringList{QStringLiteral("Failure unzipping ") + escaped + QStringLiteral("/OMC.zip")});
}

TEST(PlisterInstallerSafety, MissingDestinationFolderFailsWithoutMakingAFile)
{
    TestSandbox sandbox;
    const QByteArray archive =
        OmcArchive::build(sandbox.root() + QStringLiteral("/maker"),
                          {{QStringLiteral("OMC.pkg"), Payload::Good, OmcArchive::toolScript("one")}});
    LocalHttpServer server(archive);
    const QString support = sandbox.folders().applicationData() + QStringLiteral("/Branwick");
    const PlisterInstaller installer({server.url(QStringLiteral("OMC.zip")), OmcArchive::sha256(archive)},
                                     support);

    EXPECT_FALSE(installer.install());

    EXPECT_EQ(sandbox.dialogs.messages,
              QStringList{QStringLiteral("Failure copying plister to Application Support/Branwick")});
    EXPECT_FALSE(QFileInfo::exists(support));
}

TEST(PlisterInstallerSafety, LocationThatLooksLikeAnOptionStaysALocation)
{
    TestSandbox sandbox;
    sandbox.runner.script(QStringLiteral("curl"), 3);
    const QString location = QStringLiteral("-K/etc/passwd");
    const PlisterInstaller installer({location, OmcArchive::sha256("")},
                                     sandbox.folders().applicationData() + QStringLiteral("/Branwick"));

    EXPECT_FALSE(installer.install());

    EXPECT_EQ(sandbox.dialogs.messages, QStringList{downloadFailure});
    ASSERT_EQ(sandbox.runner.calls.size(), 1);
    const QStringList args = sandbox.runner.calls[0].args;
    // -q must come first for curl to skip ~/.curlrc, which could turn certificate checks off.
    EXPECT_EQ(args.first(), QStringLiteral("-q"));
    const int url = args.indexOf(QStringLiteral("--url"));
    ASSERT_GE(url, 0);
    EXPECT_EQ(args.value(url + 1), location);
}

} // namespace
