/*
 * Checks FileIdentity::same, which decides whether two paths lead to one file. The paths may
 * differ by links, hard links, redundant components or, where the file system ignores case, letter
 * case. Two files with equal names and bytes in different folders must not count as one, and empty
 * paths never match anything. Missing files are compared by their resolved paths, ignoring letter
 * case.
 */
#include "platform/FileIdentity.h"

#include "support/QtPrinters.h"
#include "support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace
{

// A folder with Macros/Macros_LaTeX.plist and Other/Macros_LaTeX.plist, a file of the same name elsewhere.
class FileIdentityTest : public ::testing::Test
{
public:
    // TestSandbox::writeFile is relied on to create the Macros and Other folders inside the fresh
    // temporary folder.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = TestSandbox::writeFile(at(QStringLiteral("Macros/Macros_LaTeX.plist")), "one");
        namesake = TestSandbox::writeFile(at(QStringLiteral("Other/Macros_LaTeX.plist")), "one");
    }

    // Builds every test path under the temporary folder, so everything a test creates goes away
    // with dir.
    QString at(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }

    // True when the folder holding file tells names apart by letter case.
    bool caseSensitive() const { return !QFileInfo::exists(at(QStringLiteral("Macros/MACROS_LATEX.PLIST"))); }

    QTemporaryDir dir;
    QString file, namesake;
};

} // namespace

// Each case makes a second path to the same file, some by creating a link first; same is checked
// in both argument orders to show it is symmetric.
TEST_F(FileIdentityTest, OneFileByAnyPathIsTheSame)
{
    const struct {
        const char* name;
        std::function<QString(FileIdentityTest&)> other;
    } cases[] = {
        {"the path itself", [](FileIdentityTest& t) { return t.file; }},
        {"with redundant components",
         [](FileIdentityTest& t) { return t.at(QStringLiteral("Other/../Macros/./Macros_LaTeX.plist")); }},
        {"a link to the file",
         [](FileIdentityTest& t) {
             const QString link = t.at(QStringLiteral("link.plist"));
             EXPECT_TRUE(QFile::link(t.file, link));
             return link;
         }},
        {"through a linked folder",
         [](FileIdentityTest& t) {
             EXPECT_TRUE(QFile::link(t.at(QStringLiteral("Macros")), t.at(QStringLiteral("Linked"))));
             return t.at(QStringLiteral("Linked/Macros_LaTeX.plist"));
         }},
        {"a hard link",
         [](FileIdentityTest& t) {
             const QString hard = t.at(QStringLiteral("hard.plist"));
             // A hard link is a second directory entry for the same inode, with no link to follow.
             EXPECT_EQ(::link(QFile::encodeName(t.file).constData(), QFile::encodeName(hard).constData()), 0);
             return hard;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString other = c.other(*this);
        EXPECT_TRUE(FileIdentity::same(file, other));
        EXPECT_TRUE(FileIdentity::same(other, file));
    }
}

TEST_F(FileIdentityTest, ACaseVariantIsTheSameWhereTheFileSystemIgnoresCase)
{
    if (caseSensitive())
        GTEST_SKIP() << "the file system of " << dir.path().toStdString() << " tells letter case apart";
    EXPECT_TRUE(FileIdentity::same(file, at(QStringLiteral("macros/MACROS_latex.plist"))));
}

TEST_F(FileIdentityTest, OtherFilesAreNotTheSame)
{
    // Equal names and equal bytes make no one file.
    EXPECT_FALSE(FileIdentity::same(file, namesake));
    // A file and a missing one, nothing and anything.
    EXPECT_FALSE(FileIdentity::same(file, at(QStringLiteral("Macros/Missing.plist"))));
    // An empty path is never the same as anything, not even another empty path.
    EXPECT_FALSE(FileIdentity::same(file, QString()));
    EXPECT_FALSE(FileIdentity::same(QString(), QString()));
    // Only a case-sensitive file system can hold a separate file whose name differs from file's
    // only by case.
    if (caseSensitive()) {
        TestSandbox::writeFile(at(QStringLiteral("Macros/macros_latex.plist")), "one");
        EXPECT_FALSE(FileIdentity::same(file, at(QStringLiteral("Macros/macros_latex.plist"))));
    }
}

TEST_F(FileIdentityTest, MissingFilesCompareByTheirResolvedPaths)
{
    ASSERT_TRUE(QFile::link(at(QStringLiteral("Macros")), at(QStringLiteral("Linked"))));
    const QString missing = at(QStringLiteral("Macros/New.plist"));
    EXPECT_TRUE(FileIdentity::same(missing, at(QStringLiteral("Linked/New.plist"))));
    EXPECT_TRUE(FileIdentity::same(missing, at(QStringLiteral("Other/../Macros/New.plist"))));
    // Neither Gone nor Deeper exists, so the comparison has to resolve paths whose folders are
    // missing as well.
    EXPECT_TRUE(FileIdentity::same(at(QStringLiteral("Gone/Deeper/New.plist")),
                                   at(QStringLiteral("Linked/../Gone/Deeper/New.plist"))));
    // Other exists and differs from Macros, so the same missing name in it is a different file.
    EXPECT_FALSE(FileIdentity::same(missing, at(QStringLiteral("Other/New.plist"))));
    // Where no file answers, letter case is set aside as the Mac's file system does.
    EXPECT_TRUE(FileIdentity::same(missing, at(QStringLiteral("macros/NEW.plist"))));
    // The folder MACROS may not exist as spelled, so the case-insensitive comparison applies even
    // to a path leading to an existing file.
    EXPECT_TRUE(FileIdentity::same(file, at(QStringLiteral("MACROS/Macros_LaTeX.plist"))));
}
