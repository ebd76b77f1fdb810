// The layout plister writes files in, and what reaches them exactly: sorted keys, tabs, escapes, the
// prolog, blanks beside comments, awkward values, symbolic links.
#include "PlistModel.h"
#include "PlisterRun.h"

#include "support/PlistReference.h"
#include "support/TestSandbox.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

using Value = PlistReference::Value;

// A file in TeXShop's layout with the keys TeXShop's ConTeXt set leaves out stays so too.
TEST(PlisterLayoutTest, UnchangedValueRewritesASparseFileByteForByte)
{
    QTemporaryDir dir;
    const QString file =
        TestSandbox::writeFile(dir.filePath(QStringLiteral("sparse.plist")), TestSandbox::sparseMacros());
    // The test expects /submenu/0/name to read Scripts already, so the write changes no value and
    // the output must match the input byte for byte.
    PlisterRun::processAll({{"set", "string", "Scripts", file, "/submenu/0/name"}});
    EXPECT_EQ(TestSandbox::readFile(file).toStdString(), TestSandbox::sparseMacros().toStdString());
}

TEST(PlisterLayoutTest, WritesSortedKeysTabsEmptyElementsAndEscapes)
{
    QTemporaryDir dir;
    // The input is irregular on purpose: unsorted keys, blanks between elements, an empty array
    // written as open and close tags, an escaped ampersand and a CDATA section.
    const QString file = TestSandbox::writeFile(
        dir.filePath("layout.plist"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\"><dict><key>submenu</key><array>\n"
        "  <dict><key>name</key><string>b &amp; "
        "c</string><key>content</key><string><![CDATA[<x>]]></string></dict>\n"
        "  <dict><key>submenu</key><array></array><key>name</key><string>Sub</string></dict>\n"
        "  <dict/>\n"
        " </array><key>name</key><string>ROOT</string><key>Zed</key><string> </string>"
        "<key>\xC3\xA9</key><true/><key>a</key><integer>1</integer></dict></plist>");
    PlisterRun::processAll({{"set", "string", "line1\r\nline2", file, "/submenu/0/content"}});
    // Keys come out in byte order: Zed before a, because capitals sort first, and the two-byte
    // UTF-8 key last. Nesting uses one tab per level, empty containers become self-closing tags
    // and & stays &amp;. The carriage return is written as &#13; while the line feed stays raw.
    EXPECT_EQ(TestSandbox::readFile(file).toStdString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "\t<key>Zed</key>\n"
              "\t<string> </string>\n"
              "\t<key>a</key>\n"
              "\t<integer>1</integer>\n"
              "\t<key>name</key>\n"
              "\t<string>ROOT</string>\n"
              "\t<key>submenu</key>\n"
              "\t<array>\n"
              "\t\t<dict>\n"
              "\t\t\t<key>content</key>\n"
              "\t\t\t<string>line1&#13;\nline2</string>\n"
              "\t\t\t<key>name</key>\n"
              "\t\t\t<string>b &amp; c</string>\n"
              "\t\t</dict>\n"
              "\t\t<dict>\n"
              "\t\t\t<key>name</key>\n"
              "\t\t\t<string>Sub</string>\n"
              "\t\t\t<key>submenu</key>\n"
              "\t\t\t<array/>\n"
              "\t\t</dict>\n"
              "\t\t<dict/>\n"
              "\t</array>\n"
              "\t<key>\xC3\xA9</key>\n"
              "\t<true/>\n"
              "</dict>\n"
              "</plist>\n");
}

// Every property-list type and the prolog, whatever its public identifier, survive an edit elsewhere.
TEST(PlisterLayoutTest, KeepsEveryTypeAndTheProlog)
{
    // A standalone declaration and a different public identifier, both of which must come back
    // unchanged.
    const QByteArray prolog = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                              "<!DOCTYPE plist PUBLIC \"-//Example//DTD Other 1.0//EN\" \"other.dtd\">\n";
    QTemporaryDir dir;
    const QString file = TestSandbox::writeFile(
        dir.filePath("types.plist"),
        prolog +
            "<plist version=\"1.0\">\n<dict>\n"
            "<key>count</key><integer>-42</integer>\n"
            "<key>ratio</key><real>3.25e-2</real>\n"
            "<key>on</key><true/>\n<key>off</key><false/>\n"
            "<key>when</key><date>2024-02-29T12:00:00Z</date>\n"
            "<key>blob</key><data>\n\tAAECAwQFBgcI\n\tCQo=\n\t</data>\n"
            "<key>blank</key><string> </string>\n"
            "<key>spaces</key><string>\n\t \n</string>\n"
            "<key>mixed</key><string> <![CDATA[a]]> </string>\n"
            "<key>nested</key><array><array/><dict/><dict><key>x</key><integer>0</integer></dict></array>\n"
            "<key>name</key><string>old</string>\n"
            "</dict>\n</plist>\n");
    // The tree is read before the edit and then changed in memory the same way plister changes the
    // file.
    Value expected = PlistModel::readTree(file);
    PlisterRun::processAll({{"set", "string", "new", file, "/name"}, {"remove", file, "/nested/2/x"}});
    PlistModel::at(expected, "/name") = PlistModel::string("new");
    // Removing x, the only key, leaves /nested/2 an empty dict.
    PlistModel::at(expected, "/nested/2").pairs.clear();

    const QByteArray written = TestSandbox::readFile(file);
    EXPECT_TRUE(written.startsWith(prolog)) << written.toStdString();
    // Both sides go through sortedKeys before the comparison, since the written file orders keys
    // differently from the input.
    EXPECT_TRUE(PlistModel::sortedKeys(expected) == PlistModel::sortedKeys(PlistModel::readTree(file)))
        << written.toStdString();
}

// Blanks beside a comment or a processing instruction are text of the string too; the file is written with
// the string's whole text and without them, as every macro file must be.
TEST(PlisterLayoutTest, KeepsBlanksBesideCommentsAndProcessingInstructions)
{
    QTemporaryDir dir;
    const QString file = TestSandbox::writeFile(
        dir.filePath("comments.plist"), "<plist version=\"1.0\"><dict><key>a</key><string> <!-- note --> "
                                        "<?marker x?> x </string><key>name</key><string>old</string>"
                                        "<key>submenu</key><array/></dict></plist>\n");
    Value expected = PlistModel::readTree(file);
    // The string's text is the blank before the comment, the blank before the instruction and " x
    // ", which makes three blanks, then x, then a blank.
    ASSERT_EQ(PlistModel::at(expected, "/a").text, QStringLiteral("   x "));
    PlisterRun::processAll({{"set", "string", "new", file, "/name"}});
    PlistModel::at(expected, "/name") = PlistModel::string("new");
    // The whole tree must match, so the only difference allowed is the new name.
    EXPECT_TRUE(expected == PlistModel::readTree(file)) << TestSandbox::readFile(file).toStdString();
}

// Values reach the file exactly as sent and stay so through a later rewrite.
class PlisterValueTest : public ::testing::TestWithParam<QString>
{
};

TEST_P(PlisterValueTest, RoundTripsThroughTheFile)
{
    const QString value = GetParam();
    QTemporaryDir dir;
    const QString file =
        TestSandbox::writeFile(dir.filePath(QStringLiteral("values.plist")), TestSandbox::sparseMacros());
    // Sets an existing string and inserts a new key with the same value, covering both ways a
    // string is written.
    PlisterRun::processAll({{"set", "string", value, file, "/submenu/0/submenu/0/content"},
                            {"insert", "key", "string", value, file, "/submenu/0/submenu/0"}});
    Value tree = PlistModel::readTree(file);
    EXPECT_EQ(PlistModel::at(tree, "/submenu/0/submenu/0/content").text, value);
    EXPECT_EQ(PlistModel::at(tree, "/submenu/0/submenu/0/key").text, value);

    // An unrelated edit rewrites the file from what plister parsed, so the values must survive a
    // second pass through plister's own output.
    PlisterRun::processAll({{"set", "string", "other", file, "/submenu/0/submenu/1/name"}});
    tree = PlistModel::readTree(file);
    EXPECT_EQ(PlistModel::at(tree, "/submenu/0/submenu/0/content").text, value);
    EXPECT_EQ(PlistModel::at(tree, "/submenu/0/submenu/0/key").text, value);
}

INSTANTIATE_TEST_SUITE_P(
    Awkward, PlisterValueTest,
    ::testing::Values(QString(), QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("\n \n"),
                      QStringLiteral("  padded  "), QStringLiteral("say \"hi\" and 'bye'"),
                      QStringLiteral("C:\\path\\ and \\\\ and \\"),
                      QStringLiteral("$x^2$ and $$ and ${HOME}"), QStringLiteral("`ls` and $(pwd)"),
                      QStringLiteral("&amp; & &lt; < > &#13;"), QStringLiteral("]]> and <![CDATA[ x ]]>"),
                      QStringLiteral("<!-- not a comment -->"), QStringLiteral("cr\ronly"),
                      QStringLiteral("crlf\r\nend\r"), QStringLiteral("lf\nend\n"),
                      QStringLiteral("tab\tinside\t"), QStringLiteral("≠ ≤ ≥ “quotes” é ü ß 漢字 😀"),
                      QStringLiteral("\\begin{itemize}\n\t\\item #INS#\n\\end{itemize}")));

TEST(PlisterLayoutTest, WritesThroughASymbolicLink)
{
    QTemporaryDir dir;
    const QString file =
        TestSandbox::writeFile(dir.filePath(QStringLiteral("real.plist")), TestSandbox::sparseMacros());
    const QString link = dir.filePath(QStringLiteral("link.plist"));
    ASSERT_TRUE(QFile::link(file, link));
    PlisterRun::processAll({{"set", "string", "Linked", link, "/submenu/0/name"}});
    // The link must still be a link afterwards, so the write goes to its target and does not
    // replace the link with a regular file.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    Value tree = PlistModel::readTree(file);
    EXPECT_EQ(PlistModel::at(tree, "/submenu/0/name").text, QStringLiteral("Linked"));
}

} // namespace
