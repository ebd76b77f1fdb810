#include "support/PlistReference.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

// The reference reader must agree with the counts TeXShop's own files are documented to have;
// every other test trusts it.
TEST(PlistReference, CountsTeXShopFiles)
{
    struct Case {
        const char* file;
        int topLevel, items, submenus, separators;
    };
    const Case cases[] = {
        {"Macros_Latex.plist", 33, 137, 18, 8},
        {"Macros_Context.plist", 14, 80, 17, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QString error;
        const auto root = PlistReference::read(TestSandbox::fixture(QString::fromLatin1(c.file)), &error);
        ASSERT_TRUE(root) << error.toStdString();
        const auto counts = PlistReference::count(*root);
        EXPECT_EQ(counts.topLevel, c.topLevel);
        EXPECT_EQ(counts.items, c.items);
        EXPECT_EQ(counts.submenus, c.submenus);
        EXPECT_EQ(counts.separators, c.separators);
    }
}

TEST(PlistReference, RejectsMalformedText)
{
    QString error;
    EXPECT_FALSE(PlistReference::parse("<plist><dict><key>a</key></plist>", &error));
    EXPECT_FALSE(error.isEmpty());
}
