#include "model/MacroDocument.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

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

namespace
{

std::string printed(const MacroDocument& doc)
{
    std::ostringstream out;
    doc.document().save(out, "", pugi::format_raw);
    return out.str();
}

// text (ASCII) in UTF-16 with a byte order mark.
std::string utf16(const std::string& text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : text)
        bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return bytes;
}

} // namespace

// Taking the bytes over parses them in place where it can and in a converted copy where it must: either way
// the document reads as a parse of a copy would, and keeps what it points into after the caller's string is
// gone and its memory used again.
TEST(MacroDocument, TakingTheBytesOverReadsAsLoadingACopy)
{
    const std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                              "<key>submenu</key><array><dict><key>name</key><string>A &amp; B</string>"
                              "<key>content</key><string>x &lt; y</string></dict></array></dict></plist>\n";
    std::string latin1 = plist;
    latin1.replace(latin1.find("UTF-8"), 5, "ISO-8859-1");
    latin1.replace(latin1.find("A &amp; B"), 9, "A \xE9 B");
    // UTF-16 text says so in its declaration.
    std::string wide = plist;
    wide.replace(wide.find("UTF-8"), 5, "UTF-16");
    const struct {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"UTF-8", plist},
        {"UTF-16 little-endian", utf16(wide, false)},
        {"UTF-16 big-endian", utf16(wide, true)},
        {"ISO-8859-1", latin1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        MacroDocument copied;
        ASSERT_TRUE(copied.loadBytes(c.bytes));
        MacroDocument taken;
        ASSERT_TRUE(taken.loadText(QStringLiteral("<plist><dict><array/></dict></plist>")));
        auto bytes = std::make_unique<std::string>(c.bytes);
        ASSERT_TRUE(taken.takeBytes(*bytes));
        EXPECT_TRUE(bytes->empty());
        bytes.reset();
        // Memory the taken bytes may have stood in, used again.
        const std::string overwrite(c.bytes.size(), 'X');
        EXPECT_EQ(printed(taken), printed(copied)) << overwrite.size();
        EXPECT_TRUE(taken.rootNode());
    }
}

TEST(MacroDocument, TakingBytesThatAreNoXmlKeepsNothing)
{
    MacroDocument doc;
    std::string good = "<plist><dict><array><dict/></array></dict></plist>";
    ASSERT_TRUE(doc.takeBytes(good));
    std::string bad = "<plist><dict><array></dict></plist>";
    QString error;
    EXPECT_FALSE(doc.takeBytes(bad, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Start-end tags mismatch at offset ")))
        << error.toStdString();
    EXPECT_FALSE(doc.document().first_child());
}
