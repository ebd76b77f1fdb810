/*
 * Tests DiffViewer::find, which picks a diff program from a user-named viewer, app bundles in
 * Applications folders, and a list of program folders searched in order. The fixture makes a
 * temporary folder holding two bin folders and a Mac-like layout. tool writes executable shell
 * scripts, and app makes empty bundle folders. The tests give the order: the named viewer first,
 * then Mac apps (BBEdit before TextWrangler, the system folder before the user's own), then Meld,
 * KDiff3, Kompare and Diffuse.
 */
#include "platform/DiffViewer.h"
#include "platform/SandboxFolders.h"

#include "support/QtPrinters.h"
#include "support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// A Mac-like layout: the system Applications folder beside the home folder, which has its own.
class MacLikeFolders : public SandboxFolders
{
public:
    using SandboxFolders::SandboxFolders;
    // Puts the system Applications beside home, so home/Applications is a separate folder with its
    // own apps.
    QString applications() const override { return home() + QStringLiteral("/../Applications"); }
};

class DiffViewerTest : public ::testing::Test
{
protected:
    // A failed ASSERT here stops the test before the empty folders could make it pass or fail for
    // the wrong reason.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(folders.createAll());
        ASSERT_TRUE(QDir().mkpath(bin1()) && QDir().mkpath(bin2()));
    }

    QString bin1() const { return m_dir.path() + QStringLiteral("/bin1"); }
    QString bin2() const { return m_dir.path() + QStringLiteral("/bin2"); }
    // bin1 is searched before bin2.
    QStringList path() const { return {bin1(), bin2()}; }

    // An executable stand-in for a program in folder.
    static QString tool(const QString& folder, const QString& name)
    {
        const QString file = TestSandbox::writeFile(folder + QLatin1Char('/') + name, "#!/bin/sh\n");
        QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner);
        return file;
    }
    static void app(const QString& applications, const QString& name)
    {
        ASSERT_TRUE(QDir().mkpath(applications + QLatin1Char('/') + name));
    }

    QTemporaryDir m_dir;
    // Built from m_dir's path, so m_dir must be declared above it to be constructed first.
    MacLikeFolders folders{m_dir.path()};
};

// Each tool added to bin2 outranks the ones before it: Diffuse, then Kompare, then KDiff3, then
// Meld. Meld's arguments are just the two files. Once meld loses its execute bit it is skipped and
// KDiff3 is picked.
TEST_F(DiffViewerTest, LinuxViewersAreTakenFromThePathInTheirOrder)
{
    EXPECT_FALSE(DiffViewer::find(folders, {}, path()).isValid());

    tool(bin2(), QStringLiteral("diffuse"));
    EXPECT_EQ(DiffViewer::find(folders, {}, path()).name(), QStringLiteral("Diffuse"));
    tool(bin2(), QStringLiteral("kompare"));
    EXPECT_EQ(DiffViewer::find(folders, {}, path()).name(), QStringLiteral("Kompare"));
    const QString kdiff3 = tool(bin2(), QStringLiteral("kdiff3"));
    EXPECT_EQ(DiffViewer::find(folders, {}, path()).program(), kdiff3);
    const QString meld = tool(bin2(), QStringLiteral("meld"));
    const DiffViewer viewer = DiffViewer::find(folders, {}, path());
    EXPECT_EQ(viewer.name(), QStringLiteral("Meld"));
    EXPECT_EQ(viewer.program(), meld);
    EXPECT_EQ(viewer.arguments(QStringLiteral("f1.txt"), QStringLiteral("f2.txt")),
              (QStringList{QStringLiteral("f1.txt"), QStringLiteral("f2.txt")}));

    // A file that is not executable is no program.
    QFile::setPermissions(meld, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(DiffViewer::find(folders, {}, path()).name(), QStringLiteral("KDiff3"));
}

// A named viewer is found by name in the path, or by full path with an empty path list. An unknown
// name falls back to the usual order, where the system BBEdit outranks meld in bin1.
TEST_F(DiffViewerTest, TheUsersNamedViewerComesFirst)
{
    tool(bin1(), QStringLiteral("meld"));
    const QString mine = tool(bin2(), QStringLiteral("my diff"));
    app(folders.applications(), QStringLiteral("BBEdit.app"));

    EXPECT_EQ(DiffViewer::find(folders, QStringLiteral("my diff"), path()).program(), mine);
    EXPECT_EQ(DiffViewer::find(folders, mine, {}).program(), mine);
    // A named viewer that cannot be found leaves the usual order.
    EXPECT_EQ(DiffViewer::find(folders, QStringLiteral("nowhere"), path()).name(), QStringLiteral("BBEdit"));
}

// TextWrangler is found through its twdiff helper inside the bundle, and a BBEdit added later
// outranks it. bbdiff gets "--wait --resume" before the files. Once the system folder also has
// BBEdit, its copy is chosen.
TEST_F(DiffViewerTest, MacViewersComeFirstAndTheCommandNamesTheFolderTheyWereFoundIn)
{
    tool(bin1(), QStringLiteral("meld"));
    const QString own = folders.home() + QStringLiteral("/Applications");

    app(own, QStringLiteral("TextWrangler.app"));
    DiffViewer viewer = DiffViewer::find(folders, {}, path());
    EXPECT_EQ(viewer.name(), QStringLiteral("TextWrangler"));
    EXPECT_EQ(viewer.program(), own + QStringLiteral("/TextWrangler.app/Contents/Helpers/twdiff"));

    app(own, QStringLiteral("BBEdit.app"));
    viewer = DiffViewer::find(folders, {}, path());
    EXPECT_EQ(viewer.program(), own + QStringLiteral("/BBEdit.app/Contents/Helpers/bbdiff"));
    EXPECT_EQ(viewer.arguments(QStringLiteral("f1.txt"), QStringLiteral("f2.txt")),
              (QStringList{QStringLiteral("--wait"), QStringLiteral("--resume"), QStringLiteral("f1.txt"),
                           QStringLiteral("f2.txt")}));

    app(folders.applications(), QStringLiteral("BBEdit.app"));
    EXPECT_EQ(DiffViewer::find(folders, {}, path()).program(),
              folders.applications() + QStringLiteral("/BBEdit.app/Contents/Helpers/bbdiff"));
}

// The hint shown when nothing is found must name each of the four Linux viewers.
TEST(DiffViewer, TheHintNamesEveryLinuxViewer)
{
    const QString hint = DiffViewer::missingHint();
    for (const char* name : {"Meld", "KDiff3", "Kompare", "Diffuse"})
        EXPECT_TRUE(hint.contains(QLatin1String(name))) << hint.toStdString();
}

} // namespace
