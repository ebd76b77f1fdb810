#include "model/MacroDocument.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

TEST(MacroDocument, RootnodeIsTheFirstArrayOfTheRootDict)
{
    struct Case {
        const char* xml;
        const char* firstItemName; // nullptr: no rootNode
    };
    const Case cases[] = {
        {"<plist><dict><key>name</key><string>ROOT</string><key>submenu</key><array>"
         "<dict><key>name</key><string>A</string></dict></array></dict></plist>",
         "A"},
        // Another array-valued pair in front of the submenu pair is taken instead.
        {"<plist><dict><key>other</key><array><dict><key>name</key><string>Other</string></dict></array>"
         "<key>submenu</key><array><dict><key>name</key><string>A</string></dict></array></dict></plist>",
         "Other"},
        {"<plist><dict><key>submenu</key><array/></dict></plist>", ""},
        {"<plist><array><dict/></array></plist>", nullptr},
        {"<PLIST><dict><array/></dict></PLIST>", nullptr},
        {"<dict><array/></dict>", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        MacroDocument doc;
        ASSERT_TRUE(doc.loadText(QString::fromUtf8(c.xml)));
        const pugi::xml_node root = doc.rootNode();
        ASSERT_EQ(bool(root), c.firstItemName != nullptr);
        if (c.firstItemName) {
            EXPECT_STREQ(root.first_child().child("string").child_value(), c.firstItemName);
        }
    }
}

TEST(MacroDocument, ReportsTheParsersMessageAndKeepsNothing)
{
    TestSandbox sandbox;
    const QString good = TestSandbox::writeFile(sandbox.root() + QStringLiteral("/good.plist"),
                                                "<plist><dict><array><dict/></array></dict></plist>");
    const QString bad = TestSandbox::writeFile(sandbox.root() + QStringLiteral("/bad.plist"),
                                               "<plist><dict><array></dict></plist>");
    MacroDocument doc;
    QString error;
    ASSERT_TRUE(doc.loadFile(good, &error));
    ASSERT_TRUE(doc.rootNode());

    EXPECT_FALSE(doc.loadFile(bad, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Start-end tags mismatch at offset ")))
        << error.toStdString();
    EXPECT_FALSE(doc.rootNode());
    EXPECT_FALSE(doc.document().first_child());

    EXPECT_FALSE(doc.loadFile(sandbox.root() + QStringLiteral("/missing.plist"), &error));
    EXPECT_EQ(error, QStringLiteral("File was not found"));

    EXPECT_FALSE(doc.loadText(QString(), &error));
    EXPECT_EQ(error, QStringLiteral("No document element found at offset 0"));
}

// Property lists name a DTD on the web; loading must neither need nor fetch it, and must not expand
// anything declared in an internal subset.
TEST(MacroDocument, SkipsTheDoctype)
{
    MacroDocument doc;
    QString error;
    ASSERT_TRUE(
        doc.loadText(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                    "\"http://127.0.0.1:9/PropertyList-1.0.dtd\" [<!ENTITY e \"boom\">]>\n"
                                    "<plist version=\"1.0\"><dict><array><dict><key>name</key>"
                                    "<string>&e;</string></dict></array></dict></plist>\n"),
                     &error))
        << error.toStdString();
    EXPECT_STREQ(doc.rootNode().first_child().child("string").child_value(), "&e;");
}
