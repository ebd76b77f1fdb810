/*
 * Tests how PlistSaver finds where a new item goes, lays out a new file, and creates or appends to
 * macro plists, including each way it refuses. Files are written into a TestSandbox folder,
 * changed by PlistSaver, and checked byte for byte and by the names a MacroDocument reads from
 * them, with PlistReference as a second reader. Each append is given a MacroFileState read from
 * the file just before the call. Unwriteable takes away write access for the length of one test
 * and gives it back on destruction.
 */
#include "model/PlistSaver.h"
#include "model/MacroDocument.h"
#include "model/MacroFileState.h"
#include "model/MacroItem.h"
#include "support/PlistReference.h"
#include "support/TestSandbox.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// A single macro dict holding one line feed, in front of its "</dict>", which the new-file layout
// test relies on.
const QString macroFragment = QStringLiteral("<dict><key>name</key><string>New</string><key>content</key>"
                                             "<string>n</string>\n</dict>");

// The name is put in unescaped; callers pass plain words.
QString fragmentNamed(const QString& name)
{
    return QStringLiteral("<dict><key>name</key><string>") + name +
           QStringLiteral("</string><key>content</key><string></string>\n</dict>");
}

// A root holding an empty submenu A, written self-closing as "<array/>", and a macro B, so the
// only "</array>" in the text is the root array's.
const QByteArray twoItems = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<plist version=\"1.0\">\n<dict>\n\t<key>name</key>\n\t<string>ROOT</string>\n"
                            "\t<key>submenu</key>\n\t<array>\n"
                            "\t\t<dict><key>name</key><string>A</string><key>submenu</key><array/></dict>\n"
                            "\t\t<dict><key>name</key><string>B</string></dict>\n"
                            "\t</array>\n</dict>\n</plist>\n";

// Top-level item names of the file at path, read as a browser does.
QStringList topLevelNames(const QString& path)
{
    MacroDocument doc;
    QString error;
    EXPECT_TRUE(doc.loadFile(path, &error)) << error.toStdString();
    QStringList names;
    // Only element children count; the whitespace text between dicts is skipped.
    for (pugi::xml_node dict : doc.rootNode().children()) {
        if (dict.type() == pugi::node_element)
            names << MacroItem(dict).name;
    }
    return names;
}

// Makes a file or folder unwriteable for the tests' user, also when that user is root (who ignores
// permission bits but not the immutable flag). Undone on destruction.
class Unwriteable
{
public:
    // Saves the mode, clears every write bit, and only if writing is still allowed, as for root,
    // tries the immutable flag.
    explicit Unwriteable(const QString& path) : m_path(QFile::encodeName(path))
    {
        struct stat st {
        };
        ::stat(m_path.constData(), &st);
        // 07777 keeps the set-id and sticky bits along with the permissions, so the destructor
        // restores the mode exactly.
        m_mode = st.st_mode & 07777;
        ::chmod(m_path.constData(), m_mode & ~0222);
        if (::access(m_path.constData(), W_OK) == 0)
            m_immutable = setImmutable(true);
    }
    ~Unwriteable()
    {
        // The flag is cleared first, since an immutable file refuses chmod as well.
        if (m_immutable)
            setImmutable(false);
        ::chmod(m_path.constData(), m_mode);
    }
    // Checks the effect rather than the steps; tests skip when neither step took write access
    // away.
    bool active() const { return ::access(m_path.constData(), W_OK) != 0; }

private:
    // Reads the flags, toggles only the immutable bit and writes them back; a failed open or
    // either failed ioctl returns false, and setting the flag needs privileges an ordinary user
    // lacks.
    bool setImmutable(bool on)
    {
        // Opened read-only, so the same call works for a folder.
        const int fd = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QByteArray m_path;
    mode_t m_mode = 0;
    bool m_immutable = false;
};

} // namespace

// The point is where the last "</array>" starts, searched only among the last 100 characters. The
// tag is 8 characters, so with 92 after it the tag starts exactly 100 from the end and is found,
// while 93 puts it out of reach. In the short texts "<plist><dict><array>" is 20 characters, and
// in the nested one the later tag starts at 35.
TEST(PlistSaver, InsertionPointIsTheLastClosingArrayNearTheEnd)
{
    const QString tail = QStringLiteral("\n</dict>\n</plist>\n");
    const QString body =
        QStringLiteral("<plist><dict><array><dict/></array>") + QString(200, QLatin1Char(' '));
    struct Case {
        const char* label;
        QString text;
        // -1 when no tag lies within the window.
        int expected; // -1: none
    };
    // Counting is by characters: 92 "é" count as 92 though they take 184 bytes in UTF-8, and an
    // emoji, two UTF-16 units, counts as one.
    const Case cases[] = {
        {"usual end of file", body + QStringLiteral("</array>") + tail, int(body.size())},
        {"92 characters after the tag", body + QStringLiteral("</array>") + QString(92, QLatin1Char('x')),
         int(body.size())},
        {"93 characters after the tag", body + QStringLiteral("</array>") + QString(93, QLatin1Char('x')),
         -1},
        {"characters, not bytes, are counted", body + QStringLiteral("</array>") + QString(92, QChar(0xe9)),
         int(body.size())},
        {"a surrogate pair is one character",
         body + QStringLiteral("</array>") + QString::fromUtf8("\xf0\x9f\x98\x80").repeated(92),
         int(body.size())},
        {"short file searched whole", QStringLiteral("<plist><dict><array></array></dict></plist>"), 20},
        {"letter case ignored", body + QStringLiteral("</ARRAY>") + tail, int(body.size())},
        {"last of two in the window",
         QStringLiteral("<plist><dict><array><array></array></array></dict></plist>"), 35},
        {"none at all", QStringLiteral("<plist><dict/></plist>"), -1},
        {"empty text", QString(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(PlistSaver::insertionPoint(c.text), c.expected);
    }
}

TEST(PlistSaver, NewFileTextIsLaidOutLineByLine)
{
    // Splitting at line feeds shows the layout line by line; the final empty element shows the
    // text ends with a line feed.
    const QStringList lines = PlistSaver::newFileText(macroFragment).split(QLatin1Char('\n'));
    const QStringList expected = {
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
        QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"),
        QStringLiteral("<plist version=\"1.0\">"), QStringLiteral("<dict>"),
        QStringLiteral("<key>name</key>"), QStringLiteral("<string>ROOT</string>"),
        QStringLiteral("<key>submenu</key><array>"),
        // The macro fragment itself holds one line feed, in front of its "</dict>".
        QStringLiteral("<dict><key>name</key><string>New</string><key>content</key><string>n</string>"),
        QStringLiteral("</dict>"), QStringLiteral("</array></dict></plist>"),
        QString(), // the file ends with a line feed
    };
    EXPECT_EQ(lines, expected);
}

TEST(PlistSaver, CreatesANewMacroPlist)
{
    TestSandbox sandbox;
    const QString path = sandbox.folders().documents() + QStringLiteral("/Macros_.plist");
    // createFile must write exactly newFileText's bytes, readable both as a browser reads it and
    // by the reference reader, with a root named ROOT.
    const auto result = PlistSaver::createFile(path, macroFragment);
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    EXPECT_EQ(TestSandbox::readFile(path), PlistSaver::newFileText(macroFragment).toUtf8());
    EXPECT_EQ(topLevelNames(path), QStringList{QStringLiteral("New")});
    const auto reference = PlistReference::read(path);
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->find(QStringLiteral("name"))->text, QStringLiteral("ROOT"));
}

TEST(PlistSaver, AppendsInFrontOfTheRootArraysEnd)
{
    TestSandbox sandbox;
    const QString path = TestSandbox::writeFile(sandbox.root() + QStringLiteral("/Macros_x.plist"), twoItems);
    // The fragment and a line feed go in front of the root's "</array>"; everything else stays
    // byte for byte.
    const auto result = PlistSaver::appendToFile(path, macroFragment, MacroFileState::read(path));
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    const int at = int(twoItems.lastIndexOf("</array>"));
    EXPECT_EQ(TestSandbox::readFile(path),
              twoItems.left(at) + macroFragment.toUtf8() + "\n" + twoItems.mid(at));
    EXPECT_EQ(topLevelNames(path),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("New")}));
}

TEST(PlistSaver, AppendsSeveralItemsInOrder)
{
    TestSandbox sandbox;
    const QString path = TestSandbox::writeFile(sandbox.root() + QStringLiteral("/Macros_x.plist"), twoItems);
    // The state is read afresh before each call because the previous append changed the file; the
    // three names must follow A and B in order.
    for (const char* name : {"one", "two", "three"})
        ASSERT_TRUE(PlistSaver::appendToFile(path, fragmentNamed(QString::fromLatin1(name)),
                                             MacroFileState::read(path))
                        .ok());
    EXPECT_EQ(topLevelNames(path),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("one"),
                           QStringLiteral("two"), QStringLiteral("three")}));
}

TEST(PlistSaver, SubmenuFragmentLeavesAnEmptyLine)
{
    TestSandbox sandbox;
    const QString path = TestSandbox::writeFile(sandbox.root() + QStringLiteral("/Macros_x.plist"), twoItems);
    // The fragment ends in a line feed and the saver adds its own, leaving an empty line before
    // "</array>", so the fragment is not trimmed.
    const QString submenu =
        QStringLiteral("<dict><key>name</key><string>S</string><key>submenu</key>\n<array/></dict>\n");
    ASSERT_TRUE(PlistSaver::appendToFile(path, submenu, MacroFileState::read(path)).ok());
    EXPECT_TRUE(TestSandbox::readFile(path).endsWith("<array/></dict>\n\n</array>\n</dict>\n</plist>\n"));
    EXPECT_EQ(topLevelNames(path).last(), QStringLiteral("S"));
}

TEST(PlistSaver, RefusesAFileWithoutAClosingArrayNearTheEnd)
{
    TestSandbox sandbox;
    // A 100-character comment after "</plist>" pushes the root's "</array>" out of the last 100
    // characters, so the append must refuse with the exact message and leave the bytes alone.
    const QByteArray text = twoItems + "<!--" + QByteArray(100, 'c') + "-->\n";
    const QString path = TestSandbox::writeFile(sandbox.root() + QStringLiteral("/Macros_x.plist"), text);
    const auto result = PlistSaver::appendToFile(path, macroFragment, MacroFileState::read(path));
    EXPECT_EQ(result.status, PlistSaver::Status::NoInsertionPoint);
    EXPECT_EQ(result.message,
              QStringLiteral("No instance of </array> found in last 100 characters. cannot save plist."));
    EXPECT_EQ(TestSandbox::readFile(path), text);
}

// Only one well-formed dict may go into a file: anything else would leave it unreadable.
TEST(PlistSaver, RefusesMalformedFragmentsAndWritesNothing)
{
    // Each entry breaks a different rule: left unclosed, a bare "&", an entity XML does not
    // define, two dicts, another element, wrong letter case, text around the dict, a declaration,
    // comment or DOCTYPE, and a fragment that closes the root and opens a second plist.
    const char* bad[] = {
        "",
        "   \n",
        "<dict><key>name</key><string>X</string>",
        "<dict><key>name</key><string>A & B</string></dict>",
        "<dict><string>&nbsp;</string></dict>",
        "<dict/><dict/>",
        "<array/>",
        "<Dict/>",
        "text<dict/>",
        "<dict/>text",
        "<?xml version=\"1.0\"?><dict/>",
        "<!-- note --><dict/>",
        "<!DOCTYPE dict><dict/>",
        "</array></dict></plist><plist><dict><array><dict/>",
    };
    TestSandbox sandbox;
    const QString path = TestSandbox::writeFile(sandbox.root() + QStringLiteral("/Macros_x.plist"), twoItems);
    const QString created = sandbox.root() + QStringLiteral("/Macros_new.plist");
    for (const char* fragment : bad) {
        SCOPED_TRACE(fragment);
        QString why;
        EXPECT_FALSE(PlistSaver::isItemFragment(QString::fromUtf8(fragment), &why));
        EXPECT_FALSE(why.isEmpty());
        // Each bad fragment is refused by the check, the append and the creation alike, the last
        // two with BadFragment, so after the loop the file must be unchanged and the new one must
        // not exist.
        const auto appended =
            PlistSaver::appendToFile(path, QString::fromUtf8(fragment), MacroFileState::read(path));
        EXPECT_EQ(appended.status, PlistSaver::Status::BadFragment);
        EXPECT_FALSE(appended.message.isEmpty());
        EXPECT_EQ(PlistSaver::createFile(created, QString::fromUtf8(fragment)).status,
                  PlistSaver::Status::BadFragment);
    }
    EXPECT_EQ(TestSandbox::readFile(path), twoItems);
    EXPECT_FALSE(QFile::exists(created));

    // Line feeds around the dict, "&amp;" and a numeric character reference are all allowed.
    for (const char* good : {"<dict/>", "\n<dict>\n<key>name</key><string>x &amp; &#13;</string></dict>\n"}) {
        SCOPED_TRACE(good);
        EXPECT_TRUE(PlistSaver::isItemFragment(QString::fromUtf8(good)));
    }
}

TEST(PlistSaver, UnreadableFileIsReportedAndNothingWritten)
{
    TestSandbox sandbox;
    const QString missing = sandbox.root() + QStringLiteral("/gone.plist");
    // A missing path is Unreadable, is named in the message, and is not created by the attempt.
    const auto gone = PlistSaver::appendToFile(missing, macroFragment, MacroFileState::read(missing));
    EXPECT_EQ(gone.status, PlistSaver::Status::Unreadable);
    EXPECT_TRUE(gone.message.contains(missing)) << gone.message.toStdString();
    EXPECT_FALSE(QFile::exists(missing));

    // Latin-1 text: a UTF-8 fragment inside it would garble it.
    const QByteArray latin1 = QByteArray(twoItems).replace("<string>B</string>", "<string>\xe9</string>");
    const QString path = TestSandbox::writeFile(sandbox.root() + QStringLiteral("/latin1.plist"), latin1);
    const auto notUtf8 = PlistSaver::appendToFile(path, macroFragment, MacroFileState::read(path));
    EXPECT_EQ(notUtf8.status, PlistSaver::Status::Unreadable);
    EXPECT_FALSE(notUtf8.message.isEmpty());
    EXPECT_EQ(TestSandbox::readFile(path), latin1);
}

TEST(PlistSaver, ReadOnlyFileIsRefusedWithThePermissionMessage)
{
    TestSandbox sandbox;
    const QString path = TestSandbox::writeFile(sandbox.root() + QStringLiteral("/Macros_x.plist"), twoItems);
    const Unwriteable lock(path);
    // Skips when write access could not be taken away, as neither the bits nor the flag worked.
    if (!lock.active())
        GTEST_SKIP() << "cannot make a file unwriteable for this user";
    const auto result = PlistSaver::appendToFile(path, macroFragment, MacroFileState::read(path));
    EXPECT_EQ(result.status, PlistSaver::Status::NotWriteable);
    EXPECT_EQ(result.message, QStringLiteral("You don't have permission to write to that file"));
    EXPECT_EQ(TestSandbox::readFile(path), twoItems);

    // createFile on an existing locked path is refused too and does not replace the file.
    const auto replaced = PlistSaver::createFile(path, macroFragment);
    EXPECT_EQ(replaced.status, PlistSaver::Status::NotWriteable);
    EXPECT_EQ(TestSandbox::readFile(path), twoItems);
}

TEST(PlistSaver, NewFileInAReadOnlyFolderIsRefused)
{
    TestSandbox sandbox;
    const QString folder = sandbox.root() + QStringLiteral("/locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Macros_.plist");
    {
        const Unwriteable lock(folder);
        if (!lock.active())
            GTEST_SKIP() << "cannot make a folder unwriteable for this user";
        const auto result = PlistSaver::createFile(path, macroFragment);
        EXPECT_EQ(result.status, PlistSaver::Status::NotWriteable);
        EXPECT_EQ(result.message, QStringLiteral("You don't have permission to write to that file"));
    }
    // The refused creation left no file behind.
    EXPECT_FALSE(QFile::exists(path));
}
