/*
 * Checks two folder layouts. SandboxFolders places a Mac-style home, library and temporary tree
 * under a given root and can create all of it. SystemFolders takes the applications folder from
 * the system path when that path is a directory, and from below home otherwise.
 */
#include "platform/SandboxFolders.h"
#include "platform/SystemFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

TEST(SandboxFolders, LaysOutTheMacHomeBelowItsRoot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    const SandboxFolders folders(root);

    EXPECT_EQ(folders.home(), root + QStringLiteral("/home"));
    EXPECT_EQ(folders.library(), root + QStringLiteral("/home/Library"));
    EXPECT_EQ(folders.applicationData(), root + QStringLiteral("/home/Library/Application Support"));
    EXPECT_EQ(folders.documents(), root + QStringLiteral("/home/Documents"));
    EXPECT_EQ(folders.temporary(), root + QStringLiteral("/tmp"));
    EXPECT_EQ(folders.applications(), root + QStringLiteral("/home/Applications"));

    // The paths were compared before createAll, so the getters must give the expected strings even
    // while none of the folders exist.
    ASSERT_TRUE(folders.createAll());
    for (const QString& path : {folders.home(), folders.library(), folders.applicationData(),
                                folders.documents(), folders.temporary(), folders.applications()})
        EXPECT_TRUE(QFileInfo(path).isDir()) << path.toStdString();
}

TEST(SystemFolders, ApplicationsIsTheSystemFolderOnlyWhenItExists)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString home = dir.path() + QStringLiteral("/home");
    const QString system = dir.path() + QStringLiteral("/Applications");

    // The system path does not exist yet, so the fallback below home is expected.
    EXPECT_EQ(SystemFolders::applicationsFolder(system, home), home + QStringLiteral("/Applications"));
    ASSERT_TRUE(QDir().mkpath(system));
    EXPECT_EQ(SystemFolders::applicationsFolder(system, home), system);

    // A plain file of that name is no Applications folder.
    const QString file = dir.path() + QStringLiteral("/file");
    // The file is created empty, and it is closed when the temporary QFile is destroyed at the end
    // of the statement.
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_EQ(SystemFolders::applicationsFolder(file, home), home + QStringLiteral("/Applications"));

    // The real instance is checked by the same rule against the machine's actual /Applications, so
    // this passes on hosts with or without that folder.
    const SystemFolders real;
    EXPECT_EQ(real.applications(), QFileInfo(QStringLiteral("/Applications")).isDir()
                                       ? QStringLiteral("/Applications")
                                       : real.home() + QStringLiteral("/Applications"));
    EXPECT_EQ(real.library(), real.home() + QStringLiteral("/Library"));
}

} // namespace
