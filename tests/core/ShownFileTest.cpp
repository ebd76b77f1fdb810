#include "browser/ShownFile.h"

#include "model/MacroDocument.h"
#include "platform/FileWatch.h"
#include "support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace
{

using namespace std::chrono_literals;

constexpr int quietMs = 400;
constexpr int waitMs = 5000;

const QByteArray macros =
    "<plist><dict><key>submenu</key><array><dict><key>name</key><string>A</string></dict></array></dict>"
    "</plist>";

// The state is that of the bytes the document was parsed from, whatever the file holds.
TEST(ShownFile, KeepsTheStateOfTheBytesItParsed)
{
    TestSandbox sandbox;
    const QString path = TestSandbox::writeFile(sandbox.root() + QStringLiteral("/m.plist"), macros);
    ShownFile shown;
    EXPECT_FALSE(shown.state().isKnown());
    shown.setFile(FileRef(path));
    EXPECT_EQ(shown.read(), QString());
    EXPECT_EQ(shown.state(), MacroFileState::ofBytes(macros));
    EXPECT_STREQ(shown.document().rootNode().first_child().child("string").child_value(), "A");

    struct Case {
        const char* label;
        QByteArray bytes;
        const char* problemStart; // nullptr: no problem
    };
    const Case cases[] = {
        {"not XML", "<plist><dict>", "XML error: "},
        {"no macro plist", "<plist><array/></plist>", "m.plist is not a macro plist ("},
        {"empty", "", "XML error: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestSandbox::writeFile(path, c.bytes);
        EXPECT_TRUE(shown.read().startsWith(QString::fromLatin1(c.problemStart)));
        EXPECT_EQ(shown.state(), MacroFileState::ofBytes(c.bytes));
        EXPECT_FALSE(shown.document().rootNode());
    }

    QFile::remove(path);
    EXPECT_EQ(shown.read(), QString());
    EXPECT_EQ(shown.state(), MacroFileState::missing());

    // A folder in the file's place, or no file, is nothing known.
    QDir().mkdir(path);
    EXPECT_EQ(shown.read(), QString());
    EXPECT_FALSE(shown.state().isKnown());
    shown.setFile(FileRef());
    EXPECT_EQ(shown.read(), QString());
    EXPECT_FALSE(shown.state().isKnown());
}

// Only bytes other than those last read are told: a write followed by a read (the program's own change,
// shown right away) is not, and neither is the same text written again.
TEST(ShownFile, TellsOnlyBytesOtherThanThoseRead)
{
    TestSandbox sandbox;
    const QString path = TestSandbox::writeFile(sandbox.root() + QStringLiteral("/m.plist"), macros);
    ShownFile shown;
    shown.setFile(FileRef(path));
    shown.watch().setSettleTime(50ms);
    shown.read();
    QSignalSpy spy(&shown, &ShownFile::changedElsewhere);

    TestSandbox::writeFile(path, macros + "\n");
    shown.read();
    EXPECT_FALSE(spy.wait(quietMs));
    TestSandbox::writeFile(path, macros + "\n");
    EXPECT_FALSE(spy.wait(quietMs));
    EXPECT_EQ(spy.count(), 0);

    TestSandbox::writeFile(path, macros);
    EXPECT_TRUE(spy.wait(waitMs));
    QFile::remove(path);
    EXPECT_TRUE(spy.wait(waitMs));
    EXPECT_EQ(spy.count(), 2);

    // A file no longer shown is no longer watched.
    shown.setFile(FileRef());
    TestSandbox::writeFile(path, macros);
    EXPECT_FALSE(spy.wait(quietMs));
    EXPECT_EQ(spy.count(), 2);
}

// The bytes of one read serve both its viewer and the document, and only the next read shows them.
TEST(ShownFile, ShowsTheNextReadsBytesBeforeTheyAreParsed)
{
    enum class Place { File, Missing, UnderAFile, Folder };
    struct Case {
        const char* label;
        Place place;
        bool seen;        // the viewer is called
        bool bytes;       // with the file's bytes
        bool readProblem; // with why it could not be read
    };
    const Case cases[] = {
        {"file", Place::File, true, true, false},
        {"missing file", Place::Missing, true, false, false},
        {"unreadable: a file in a folder's place", Place::UnderAFile, true, false, true},
        {"folder", Place::Folder, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestSandbox sandbox;
        QString path = sandbox.root() + QStringLiteral("/m.plist");
        if (c.place == Place::File)
            TestSandbox::writeFile(path, macros);
        if (c.place == Place::UnderAFile)
            path = TestSandbox::writeFile(path, macros) + QStringLiteral("/inner.plist");
        if (c.place == Place::Folder) {
            ASSERT_TRUE(QDir().mkpath(path));
        }
        ShownFile shown;
        shown.setFile(FileRef(path));
        int calls = 0;
        std::string seenBytes;
        bool hadBytes = false;
        QString seenProblem;
        shown.showNextRead([&](const std::string* bytes, const QString& readProblem) {
            ++calls;
            hadBytes = bytes != nullptr;
            if (bytes)
                seenBytes = *bytes;
            seenProblem = readProblem;
            // Seen before the parse: the document is still the empty one of the read.
            EXPECT_FALSE(shown.document().rootNode());
        });
        shown.read();
        EXPECT_EQ(calls, c.seen ? 1 : 0);
        EXPECT_EQ(hadBytes, c.bytes);
        if (c.bytes) {
            EXPECT_EQ(seenBytes, macros.toStdString());
            EXPECT_TRUE(shown.document().rootNode());
        }
        EXPECT_EQ(!seenProblem.isEmpty(), c.readProblem) << seenProblem.toStdString();
        shown.read();
        EXPECT_EQ(calls, c.seen ? 1 : 0) << "a later read is shown too";
    }
}

} // namespace
