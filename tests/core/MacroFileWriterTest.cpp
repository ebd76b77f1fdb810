/*
 * Tests the checked write paths for macro plists: MacroFileWriter::write and copy, and
 * PlistSaver's append and create. Each checks the text as a strict macro plist before any byte
 * reaches disk. Every variant is made by byte replacement on one small file, macroFile. Each test
 * works in its own TestSandbox and reads the file back afterwards, so a refused or failed call is
 * shown to leave the bytes exactly as they were. Reasons and messages are compared exactly,
 * because each message is built from the reason and the path.
 */
#include "model/MacroFileWriter.h"

#include "browser/DragPayload.h"
#include "model/MacroDocument.h"
#include "model/MacroFileState.h"
#include "model/MacroItem.h"
#include "model/PlistSaver.h"
#include "support/QtPrinters.h"
#include "support/TestSandbox.h"

#include <QFile>

#include <gtest/gtest.h>

namespace
{

// Its single item has the content string "a". QByteArray::replace changes every occurrence, so
// keeping "<string>a</string>" unique in the file keeps each edit to that one item.
const QByteArray macroFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<plist version=\"1.0\">\n<dict>\n\t<key>name</key>\n\t<string>ROOT</string>\n"
    "\t<key>submenu</key>\n\t<array>\n"
    "\t\t<dict><key>name</key><string>A</string><key>content</key><string>a</string></dict>\n"
    "\t</array>\n</dict>\n</plist>\n";

QString samplePath()
{
    // A sample macro file from the source tree, located through the BRANWICK_SOURCE_DIR macro so
    // that it is found wherever the tests run.
    return QStringLiteral(BRANWICK_SOURCE_DIR "/samples/installed/Macros_LaTeX.plist");
}

} // namespace

// A write made for what the caller saw goes ahead only while the file still holds it, compared under the
// lock.
TEST(MacroFileWriterExpectation, WritesOnlyOverTheBytesTheCallerSaw)
{
    TestSandbox sandbox;
    const std::string path = (sandbox.macrosFolder() + QStringLiteral("/Macros_Test.plist")).toStdString();
    // The hash of the bytes the file holds when a case puts it there, as a caller that had read it
    // would pass.
    const std::string seen = MacroFileState::ofBytes(macroFile).sha256().toStdString();
    // A hash that matches neither the file's bytes nor its absence, so a case expecting it must be
    // refused.
    const std::string other = MacroFileState::ofBytes("other").sha256().toStdString();
    // The new text differs from macroFile, so a write that went ahead can be told apart from one
    // that did not.
    const QByteArray next = QByteArray(macroFile).replace("<string>a</string>", "<string>b</string>");
    struct Case {
        bool fileThere;
        std::optional<std::string> expected;
        MacroFileWriter::Status status;
    };
    // An expectation of nullopt writes whatever is there. A hash must match the file's current
    // bytes. As the last two cases show, an empty string is met only when no file exists, and a
    // hash is never met by a missing file.
    const Case cases[] = {
        {true, std::nullopt, MacroFileWriter::Status::Written},
        {true, seen, MacroFileWriter::Status::Written},
        {true, other, MacroFileWriter::Status::ChangedSince},
        {true, std::string(), MacroFileWriter::Status::ChangedSince},
        {false, std::string(), MacroFileWriter::Status::Written},
        {false, seen, MacroFileWriter::Status::ChangedSince},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fileThere ? "file there" : "no file") + ", expecting " +
                     c.expected.value_or("anything"));
        // Each case starts over: the file is removed and written again only where the case needs
        // it, so an earlier case's write cannot carry over.
        QFile::remove(QString::fromStdString(path));
        if (c.fileThere)
            TestSandbox::writeFile(QString::fromStdString(path), macroFile);
        const MacroFileWriter::Result result = MacroFileWriter::write(path, next.toStdString(), c.expected);
        EXPECT_EQ(result.status, c.status) << result.message;
        // A write that went ahead leaves the new text. A refused one leaves macroFile, or no file
        // at all where none was there.
        const bool written = c.status == MacroFileWriter::Status::Written;
        if (written || c.fileThere)
            EXPECT_EQ(TestSandbox::readFile(QString::fromStdString(path)), written ? next : macroFile);
        else
            EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    }
}

// The texts that broke the installed file for good when dropped: each is refused before anything is
// written, with the reason in the message.
TEST(StrictDrop, RefusesTheFuzzersFindingsAndKeepsTheFileByteForByte)
{
    struct Case {
        const char* label;
        QString payload;
        const char* reason;
    };
    // Reason offsets count from zero in the fragment, not the file. "<dict><key>a" is 12 bytes, so
    // the DOCTYPE starts at byte 12. "<dict><key>a</key>" is 18 bytes, so <foo> starts at byte 18.
    const Case cases[] = {
        {"DOCTYPE inside a key",
         QStringLiteral("XMLplist\rN\r0\r<dict><key>a<!DOCTYPE x>b</key><string>c</string></dict>"),
         "a DOCTYPE at byte 12"},
        {"NUL after a bracket",
         QStringLiteral("XMLplist\rN\r0\r<dict><key>a]") + QChar(0) +
             QStringLiteral("b</key><string>c</string></dict>"),
         "the character U+0000, which XML 1.0 forbids at byte 13"},
        {"element that is no plist type", QStringLiteral("XMLplist\rN\r0\r<dict><key>a</key><foo/></dict>"),
         "<foo>, which is not a plist element at byte 18"},
    };
    TestSandbox sandbox;
    const QString path =
        TestSandbox::writeFile(sandbox.root() + QStringLiteral("/Macros_x.plist"), macroFile);
    // A path that holds nothing, so createFile can be shown to leave no file behind.
    const QString created = sandbox.root() + QStringLiteral("/Macros_new.plist");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<QString> fragment = DragPayload::fragmentOf(c.payload);
        // The payload itself yields a fragment in every case, so any refusal below comes from the
        // saver's own check.
        ASSERT_TRUE(fragment);
        const QString expected = QStringLiteral("The dropped item is not a macro plist item (") +
                                 QString::fromUtf8(c.reason) + QStringLiteral("). Nothing was saved.");

        // The state is read just before the call and so matches the file; the only ground left for
        // refusal is the fragment.
        const PlistSaver::Result appended =
            PlistSaver::appendToFile(path, *fragment, MacroFileState::read(path));
        EXPECT_EQ(appended.status, PlistSaver::Status::BadFragment);
        EXPECT_EQ(appended.message, expected);
        EXPECT_EQ(TestSandbox::readFile(path), macroFile);

        // The same fragment is refused on the path that creates a file, with the same message.
        const PlistSaver::Result made = PlistSaver::createFile(created, *fragment);
        EXPECT_EQ(made.status, PlistSaver::Status::BadFragment);
        EXPECT_EQ(made.message, expected);
        EXPECT_FALSE(QFile::exists(created));
    }
}

// A file that already holds what readers disagree on is not made worse: the append is refused, the
// message names the file and the fault.
TEST(StrictDrop, RefusesToAppendToAFileThatWouldNotPass)
{
    TestSandbox sandbox;
    // The XML declaration line is 39 bytes with its newline, so the inserted instruction starts at
    // byte 39 of the file.
    const QByteArray withInstruction = QByteArray(macroFile).replace("<plist", "<?editor x?><plist");
    const QString path =
        TestSandbox::writeFile(sandbox.root() + QStringLiteral("/Macros_x.plist"), withInstruction);
    // The fragment is a valid item. The refusal comes from the file it would go into, hence
    // NotAMacroPlist and not BadFragment.
    const PlistSaver::Result result = PlistSaver::appendToFile(
        path, QStringLiteral("<dict><key>name</key><string>N</string><key>content</key><string/></dict>"),
        MacroFileState::read(path));
    EXPECT_EQ(result.status, PlistSaver::Status::NotAMacroPlist);
    EXPECT_TRUE(result.message.contains(path)) << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(QStringLiteral("a processing instruction at byte 39")))
        << result.message.toStdString();
    EXPECT_EQ(TestSandbox::readFile(path), withInstruction);
}

TEST(StrictDrop, AppendsGoodItemsToTheSampleAndTheResultPasses)
{
    TestSandbox sandbox;
    // The sample is copied into the sandbox, so appending never touches the source tree's file.
    const QString path = TestSandbox::writeFile(sandbox.root() + QStringLiteral("/Macros_x.plist"),
                                                TestSandbox::readFile(samplePath()));
    // A carriage return survives XML's line-end normalisation only as a character reference, so
    // &#13; must come back as "\r". The entities must come back decoded, as "<b> & \r".
    const QString fragment = QStringLiteral("<dict><key>name</key><string>&lt;b&gt; &amp; &#13;</string>"
                                            "<key>content</key><string>\\textbf{#SEL#}</string>\n</dict>");
    const PlistSaver::Result result = PlistSaver::appendToFile(path, fragment, MacroFileState::read(path));
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    MacroDocument doc;
    QString error;
    // The strict load is the proof that the appended file still passes every check the savers
    // make.
    ASSERT_TRUE(doc.loadCheckedFile(path, &error)) << error.toStdString();
    pugi::xml_node last;
    // The last dict in the root array is the appended one, so this also shows that appending goes
    // to the end.
    for (pugi::xml_node item : doc.rootNode().children("dict"))
        last = item;
    EXPECT_EQ(MacroItem(last).name, QStringLiteral("<b> & \r"));
}

TEST(MacroFileWriter, WritesOnlyAMacroPlist)
{
    TestSandbox sandbox;
    const std::string path = (sandbox.root() + QStringLiteral("/Macros_x.plist")).toStdString();
    ASSERT_TRUE(MacroFileWriter::write(path, macroFile.toStdString()));
    EXPECT_EQ(TestSandbox::readFile(QString::fromStdString(path)), macroFile);

    const std::string broken =
        QByteArray(macroFile).replace("<string>a</string>", "<string>a<!--x--></string>").toStdString();
    const MacroFileWriter::Result refused = MacroFileWriter::write(path, broken);
    EXPECT_EQ(refused.status, MacroFileWriter::Status::NotAMacroPlist);
    // The offset is found with find, so the expected reason follows the text instead of a hand
    // count.
    const std::string reason = "a comment inside <string> at byte " + std::to_string(broken.find("<!--"));
    EXPECT_EQ(refused.reason, reason);
    EXPECT_EQ(refused.message, "Nothing was written to " + path +
                                   ": the new text is not a valid macro plist (" + reason + ").");
    EXPECT_EQ(TestSandbox::readFile(QString::fromStdString(path)), macroFile);

    // The parent folder does not exist, so the write fails at the file system. The result carries
    // a nonzero code and a message naming the path.
    const std::string nowhere = (sandbox.root() + QStringLiteral("/missing/Macros_x.plist")).toStdString();
    const MacroFileWriter::Result failed = MacroFileWriter::write(nowhere, macroFile.toStdString());
    EXPECT_EQ(failed.status, MacroFileWriter::Status::WriteFailed);
    EXPECT_NE(failed.code, 0);
    EXPECT_NE(failed.message.find(nowhere), std::string::npos) << failed.message;
}

TEST(MacroFileWriter, CopiesOnlyAMacroPlistAndOnlyAFileItCanRead)
{
    TestSandbox sandbox;
    const auto path = [&](const char* name) {
        return (sandbox.root() + QLatin1Char('/') + name).toStdString();
    };
    const QByteArray broken = QByteArray(macroFile).replace("<string>a</string>", "<string>a & b</string>");
    TestSandbox::writeFile(QString::fromStdString(path("good.plist")), macroFile);
    TestSandbox::writeFile(QString::fromStdString(path("broken.plist")), broken);
    const QString target = QString::fromStdString(path("Macros_x.plist"));
    // The target starts with other bytes, so each refusal below can be seen to overwrite nothing.
    TestSandbox::writeFile(target, "earlier");

    // The copy checks the source's text and refuses it before touching the target.
    const MacroFileWriter::Result refused = MacroFileWriter::copy(path("broken.plist"), target.toStdString());
    EXPECT_EQ(refused.status, MacroFileWriter::Status::NotAMacroPlist);
    EXPECT_EQ(refused.reason, "a bare & (write &amp;) at byte " + std::to_string(broken.indexOf('&')));
    // A source that cannot be read gives ReadFailed, with its path in the message.
    const MacroFileWriter::Result unread = MacroFileWriter::copy(path("missing.plist"), target.toStdString());
    EXPECT_EQ(unread.status, MacroFileWriter::Status::ReadFailed);
    EXPECT_NE(unread.message.find(path("missing.plist")), std::string::npos) << unread.message;
    EXPECT_EQ(TestSandbox::readFile(target), QByteArray("earlier"));

    const MacroFileWriter::Result copied = MacroFileWriter::copy(path("good.plist"), target.toStdString());
    ASSERT_TRUE(copied) << copied.message;
    EXPECT_EQ(TestSandbox::readFile(target), macroFile);
}

TEST(MacroDocument, LoadCheckedFileTakesOnlyFilesThatPass)
{
    TestSandbox sandbox;
    MacroDocument doc;
    QString error;
    ASSERT_TRUE(doc.loadCheckedFile(samplePath(), &error)) << error.toStdString();
    EXPECT_TRUE(doc.rootNode());

    // pugixml alone reads this file, and shows "a" where other readers see "ab".
    const QString split = TestSandbox::writeFile(
        sandbox.root() + QStringLiteral("/split.plist"),
        QByteArray(macroFile).replace("<string>a</string>", "<string>a<![CDATA[b]]></string>"));
    // The lenient load accepts this file; only loadCheckedFile refuses it.
    ASSERT_TRUE(doc.loadFile(split, &error));
    EXPECT_FALSE(doc.loadCheckedFile(split, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("<string> holding more than one text at byte ")))
        << error.toStdString();
    // The refused load leaves the document empty instead of still holding the sample loaded
    // before.
    EXPECT_FALSE(doc.document().first_child());

    // A missing file is refused too, with its name in the error.
    EXPECT_FALSE(doc.loadCheckedFile(sandbox.root() + QStringLiteral("/missing.plist"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing.plist"))) << error.toStdString();
}
