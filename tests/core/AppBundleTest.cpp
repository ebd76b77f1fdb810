#include "platform/AppBundle.h"

#include "support/QtPrinters.h"
#include "support/TestSandbox.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(AppBundle, FindsAResourceBesideTheExecutableOnlyInsideABundle)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString contents = dir.path() + QStringLiteral("/Branwick.app/Contents");
    EXPECT_TRUE(
        AppBundle::resource(contents + QStringLiteral("/MacOS"), QStringLiteral("OMC.zip")).isEmpty());

    const QString archive = TestSandbox::writeFile(contents + QStringLiteral("/Resources/OMC.zip"), "zip");
    EXPECT_EQ(AppBundle::resource(contents + QStringLiteral("/MacOS"), QStringLiteral("OMC.zip")), archive);
    EXPECT_TRUE(
        AppBundle::resource(contents + QStringLiteral("/MacOS"), QStringLiteral("Other.zip")).isEmpty());
}

TEST(AppBundle, FileUrlsEncodeEverythingButSafeCharacters)
{
    EXPECT_EQ(AppBundle::fileUrl(QStringLiteral("/Applications/Branwick.app/Contents/Resources/OMC.zip")),
              QStringLiteral("file:///Applications/Branwick.app/Contents/Resources/OMC.zip"));
    EXPECT_EQ(AppBundle::fileUrl(QStringLiteral("/My Apps/Bränwick#1/OMC.zip")),
              QStringLiteral("file:///My%20Apps/Br%C3%A4nwick%231/OMC.zip"));
}
