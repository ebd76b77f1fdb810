/*
 * Tests the AppBundle helpers: finding a resource in a bundle's Resources folder from its MacOS
 * folder, turning a path into a percent-encoded file URL, and judging whether a path lies inside
 * an application bundle's Contents, from the path text and through a symbolic link. File tests
 * build their trees in a QTemporaryDir.
 */
#include "platform/AppBundle.h"

#include "support/QtPrinters.h"
#include "support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(AppBundle, FindsAResourceBesideTheExecutableOnlyInsideABundle)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString contents = dir.path() + QStringLiteral("/Branwick.app/Contents");
    // Before any Resources folder exists the lookup finds nothing.
    EXPECT_TRUE(
        AppBundle::resource(contents + QStringLiteral("/MacOS"), QStringLiteral("OMC.zip")).isEmpty());

    const QString archive = TestSandbox::writeFile(contents + QStringLiteral("/Resources/OMC.zip"), "zip");
    // Once written, the same lookup returns the written file's path, while another name still
    // finds nothing.
    EXPECT_EQ(AppBundle::resource(contents + QStringLiteral("/MacOS"), QStringLiteral("OMC.zip")), archive);
    EXPECT_TRUE(
        AppBundle::resource(contents + QStringLiteral("/MacOS"), QStringLiteral("Other.zip")).isEmpty());
}

TEST(AppBundle, FileUrlsEncodeEverythingButSafeCharacters)
{
    EXPECT_EQ(AppBundle::fileUrl(QStringLiteral("/Applications/Branwick.app/Contents/Resources/OMC.zip")),
              QStringLiteral("file:///Applications/Branwick.app/Contents/Resources/OMC.zip"));
    // The space becomes %20, the ä its two UTF-8 bytes %C3%A4, and # becomes %23, while slashes
    // stay.
    EXPECT_EQ(AppBundle::fileUrl(QStringLiteral("/My Apps/Bränwick#1/OMC.zip")),
              QStringLiteral("file:///My%20Apps/Br%C3%A4nwick%231/OMC.zip"));
}

TEST(AppBundle, HoldsWhatLiesInsideAnApplicationsContentsByPathComponents)
{
    // Judged by path components and without case, so an upper-case .APP and a lower-case contents
    // still count and a . component is skipped, while a .. leading back out of the bundle does not
    // count.
    const struct {
        const char* path;
        bool held;
    } cases[] = {
        {"/Applications/TeX/TeXShop.app/Contents/Resources/TeXShop/Macros/Macros_latex.plist", true},
        {"/Applications/TeX/texshop.APP/contents/Resources/Macros_latex.plist", true},
        {"/Applications/TeX/TeXShop.app/./Contents/Macros_latex.plist", true},
        {"/Applications/TeX/TeXShop.app/Contents", true},
        // A name that only ends like a bundle, or a bundle's folder without Contents below it.
        {"/Users/me/Macros/My.app.plist", false},
        {"/Users/me/Library/TeXShop/Macros/Macros_LaTeX.plist", false},
        {"/Users/me/Documents/Old.app/Macros_LaTeX.plist", false},
        {"/Users/me/Documents/Contents/Macros.app", false},
        {"/Users/me/Documents/TeXShop.app/../Macros_LaTeX.plist", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(AppBundle::holds(QString::fromUtf8(c.path)), c.held);
    }
}

TEST(AppBundle, HoldsAFileReachedThroughALinkIntoABundle)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString inside = TestSandbox::writeFile(
        dir.path() + QStringLiteral("/TeXShop.app/Contents/Resources/Macros_latex.plist"), "plist");
    const QString link = dir.path() + QStringLiteral("/Documents/Macros_latex.plist");
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/Documents")));
    // The link itself lies outside any bundle, so holds must follow it to the file inside for this
    // to pass; a plain file beside it is not held.
    ASSERT_TRUE(QFile::link(inside, link));
    EXPECT_TRUE(AppBundle::holds(link));
    const QString own = TestSandbox::writeFile(dir.path() + QStringLiteral("/Documents/Own.plist"), "plist");
    EXPECT_FALSE(AppBundle::holds(own));
}
