/*
 * Tests FileRef, a path wrapper. It escapes names for a shell, with a reverse parse, and checks
 * that /bin/sh reads the escaped text back as one word. child resolves names by exact match first,
 * then by a single case-insensitive match. Each operation records an errno-style code in
 * lastErrorCode, cleared to 0 on success. copyTo replaces the whole target and keeps modes; holds
 * compares a file's size and every byte; count and item list a folder's entries numbered from one
 * in byte order.
 */
#include "platform/FileRef.h"

#include "support/QtPrinters.h"
#include "support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace
{

struct ShellCase {
    const char* label;
    QString name;
};

// Names that a shell would otherwise split, expand, quote or glob.
const ShellCase shellCases[] = {
    {"plain", QStringLiteral("Macros_Latex.plist")},
    {"blanks", QStringLiteral("Macros C copy.plist")},
    {"quotes", QStringLiteral("it's \"quoted\".plist")},
    {"backslashes", QStringLiteral("back\\slash\\\\end\\")},
    {"dollar and glob", QStringLiteral("$HOME*?[a-z]{x,y}.plist")},
    {"operators", QStringLiteral("a;b|c&d<e>f(g)`h`~i#j!k=l%m")},
    {"non-ASCII", QStringLiteral("Makros_Größe_日本語_😀.plist")},
    {"line breaks and tabs", QStringLiteral("line\nbreak\r\ttab")},
    {"bare punctuation", QStringLiteral("a/b.c_d-e+f,g:h@i")},
};

class FileRefShellPath : public ::testing::TestWithParam<ShellCase>
{
};

TEST_P(FileRefShellPath, RoundTripsAndQuotesForTheShell)
{
    TestSandbox sandbox;
    const QString name = GetParam().name;
    // Only the path string is needed; no file with this name is created.
    const QString path = sandbox.root() + QStringLiteral("/") + name;
    const FileRef ref(path);

    const QString escaped = ref.shellPath();
    EXPECT_EQ(FileRef::fromShellPath(escaped).path(), path);
    // shellPath is the instance form of shellEscape on the same path.
    EXPECT_EQ(escaped, FileRef::shellEscape(path));

    // The escaped text must reach a real shell as the very same single word.
    QProcess shell;
    // printf '%s' writes its one argument with nothing added, so the output can be compared
    // exactly with the path.
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf '%s' ") + escaped});
    ASSERT_TRUE(shell.waitForFinished(10000));
    const QString echoed = QString::fromUtf8(shell.readAllStandardOutput());
    // A backslash before a line break is a line continuation to the shell, so those cannot survive it.
    if (!name.contains(QLatin1Char('\n'))) {
        EXPECT_EQ(echoed, path);
    }
}

// gtest test names allow only letters, digits and underscores, so spaces and hyphens in the labels
// are replaced.
INSTANTIATE_TEST_SUITE_P(Names, FileRefShellPath, ::testing::ValuesIn(shellCases),
                         [](const ::testing::TestParamInfo<ShellCase>& info) {
                             QString label = QString::fromLatin1(info.param.label);
                             return label.replace(QLatin1Char(' '), QLatin1Char('_'))
                                 .replace(QLatin1Char('-'), QLatin1Char('_'))
                                 .toStdString();
                         });

TEST(FileRefShellEscape, EscapesExactlyTheSpecialCharacters)
{
    // A blank or quote gains one backslash; line breaks and tabs are escaped the same way.
    EXPECT_EQ(FileRef::shellEscape(QStringLiteral("/a b/c'd")), QStringLiteral("/a\\ b/c\\'d"));
    EXPECT_EQ(FileRef::shellEscape(QStringLiteral("x\ny\tz")), QStringLiteral("x\\\ny\\\tz"));
    EXPECT_EQ(FileRef::shellEscape(QStringLiteral("\\$*?[](){}<>|&;`~#!=%\"")),
              QStringLiteral("\\\\\\$\\*\\?\\[\\]\\(\\)\\{\\}\\<\\>\\|\\&\\;\\`\\~\\#\\!\\=\\%\\\""));
    // Letters including non-ASCII ones, digits, the slash and . _ - + , : @ pass unchanged.
    EXPECT_EQ(FileRef::shellEscape(QStringLiteral("Größe/a.b_c-d+e,f:g@h9")),
              QStringLiteral("Größe/a.b_c-d+e,f:g@h9"));
}

// A backslash escapes the next character and is dropped; a trailing backslash with nothing to
// escape makes the text invalid, giving a null ref with an empty path.
TEST(FileRefShellEscape, ReverseDropsOnlyEscapingBackslashes)
{
    struct Case {
        QString text;
        bool valid;
        QString path;
    };
    const Case cases[] = {
        {QStringLiteral("/a\\ b"), true, QStringLiteral("/a b")},
        {QStringLiteral("/a\\\\b"), true, QStringLiteral("/a\\b")},
        {QStringLiteral("/a\\\\\\ b"), true, QStringLiteral("/a\\ b")},
        {QStringLiteral("/plain path"), true, QStringLiteral("/plain path")},
        {QStringLiteral("\\x\\y"), true, QStringLiteral("xy")},
        {QStringLiteral("/ends\\"), false, QString()},
        {QStringLiteral("/ends\\\\\\"), false, QString()},
        {QString(), false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const FileRef ref = FileRef::fromShellPath(c.text);
        EXPECT_EQ(!ref.isNull(), c.valid);
        EXPECT_EQ(ref.path(), c.path);
    }
}

// A differently cased name resolves to the one entry that matches ignoring case; an exact match
// wins even when another entry matches ignoring case.
TEST(FileRefChild, PrefersTheExactNameAndOtherwiseMatchesIgnoringCase)
{
    TestSandbox sandbox;
    const QString folder = sandbox.root() + QStringLiteral("/Macros");
    TestSandbox::writeFile(folder + QStringLiteral("/Macros_Latex.plist"), "latex");
    TestSandbox::writeFile(folder + QStringLiteral("/Macros_Context.plist"), "Context");
    TestSandbox::writeFile(folder + QStringLiteral("/Macros_context.plist"), "context");
    TestSandbox::writeFile(folder + QStringLiteral("/Macros_Two.plist"), "Two");
    TestSandbox::writeFile(folder + QStringLiteral("/MACROS_TWO.plist"), "TWO");
    const FileRef macros(folder);

    struct Case {
        QString asked;
        QString expectedName;
        bool exists;
    };
    const Case cases[] = {
        {QStringLiteral("Macros_Latex.plist"), QStringLiteral("Macros_Latex.plist"), true},
        {QStringLiteral("Macros_latex.plist"), QStringLiteral("Macros_Latex.plist"), true},
        {QStringLiteral("MACROS_LATEX.PLIST"), QStringLiteral("Macros_Latex.plist"), true},
        {QStringLiteral("Macros_context.plist"), QStringLiteral("Macros_context.plist"), true},
        {QStringLiteral("Macros_Context.plist"), QStringLiteral("Macros_Context.plist"), true},
        // Two entries fit ignoring case and neither exactly: nothing is guessed.
        {QStringLiteral("macros_two.plist"), QStringLiteral("macros_two.plist"), false},
        {QStringLiteral("Macros_None.plist"), QStringLiteral("Macros_None.plist"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked.toStdString());
        const FileRef child = macros.child(c.asked);
        EXPECT_EQ(child.name(), c.expectedName);
        EXPECT_EQ(child.path(), folder + QStringLiteral("/") + c.expectedName);
        EXPECT_EQ(child.exists(), c.exists);
        EXPECT_EQ(child.parent(), macros);
    }
    // Two entries match ignoring case and neither exactly, so the child keeps the asked name, and
    // the empty result shows neither non-empty file was picked.
    EXPECT_EQ(TestSandbox::readFile(macros.child(QStringLiteral("macros_context.PLIST")).path()),
              QByteArray());
    EXPECT_FALSE(FileRef(folder + QStringLiteral("/Missing")).child(QStringLiteral("x")).exists());
}

// Each failing call sets the matching errno value, and each successful call resets the code to 0.
TEST(FileRefOperations, ReportTheSystemErrorCodes)
{
    TestSandbox sandbox;
    const QString root = sandbox.root();
    const QString file = TestSandbox::writeFile(root + QStringLiteral("/file.txt"), "text");

    FileRef folder(root + QStringLiteral("/new folder"));
    EXPECT_FALSE(folder.exists());
    EXPECT_TRUE(folder.createAsFolder());
    EXPECT_EQ(folder.lastErrorCode(), 0);
    EXPECT_TRUE(folder.isFolder());
    EXPECT_TRUE(folder.isWriteable());

    EXPECT_FALSE(folder.createAsFolder());
    EXPECT_EQ(folder.lastErrorCode(), EEXIST);

    FileRef deep(root + QStringLiteral("/missing/child"));
    EXPECT_FALSE(deep.createAsFolder());
    EXPECT_EQ(deep.lastErrorCode(), ENOENT);

    FileRef underFile(file + QStringLiteral("/child"));
    EXPECT_FALSE(underFile.createAsFolder());
    EXPECT_EQ(underFile.lastErrorCode(), ENOTDIR);

    TestSandbox::writeFile(folder.path() + QStringLiteral("/inside"), "x");
    EXPECT_FALSE(folder.remove());
    EXPECT_EQ(folder.lastErrorCode(), ENOTEMPTY);

    FileRef inside = folder.child(QStringLiteral("inside"));
    EXPECT_TRUE(inside.remove());
    EXPECT_EQ(inside.lastErrorCode(), 0);
    EXPECT_FALSE(inside.exists());
    EXPECT_FALSE(inside.remove());
    EXPECT_EQ(inside.lastErrorCode(), ENOENT);
    EXPECT_FALSE(inside.isWriteable());

    // A failure is followed by success: the code goes back to 0.
    EXPECT_TRUE(folder.remove());
    EXPECT_EQ(folder.lastErrorCode(), 0);

    FileRef none;
    EXPECT_FALSE(none.exists());
    EXPECT_FALSE(none.createAsFolder());
    // A default FileRef has no path, so creating a folder fails with some non-zero code.
    EXPECT_NE(none.lastErrorCode(), 0);
}

TEST(FileRefCopy, ReplacesWholeAndKeepsModes)
{
    TestSandbox sandbox;
    const QString root = sandbox.root();
    // About 60,000 bytes, well short of the 200,000-byte file it replaces later.
    const QByteArray text = QByteArray("new content\n").repeated(5000);
    FileRef source(TestSandbox::writeFile(root + QStringLiteral("/source.plist"), text));
    ASSERT_EQ(::chmod(source.path().toUtf8().constData(), 0750), 0);

    // A new file takes the source's mode (as far as the umask allows).
    const FileRef fresh(root + QStringLiteral("/fresh copy.plist"));
    EXPECT_TRUE(source.copyTo(fresh));
    EXPECT_EQ(source.lastErrorCode(), 0);
    EXPECT_EQ(TestSandbox::readFile(fresh.path()), text);
    struct stat info {
    };
    ASSERT_EQ(::stat(fresh.path().toUtf8().constData(), &info), 0);
    // umask can only be read by setting it, so the old mask is put straight back; with a mask of
    // 022, 0750 stays 0750.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(info.st_mode & 07777, 0750 & ~mask);

    // A replaced file keeps its own mode and loses all of its longer old text.
    const FileRef existing(
        TestSandbox::writeFile(root + QStringLiteral("/existing.plist"), QByteArray(200000, 'o')));
    ASSERT_EQ(::chmod(existing.path().toUtf8().constData(), 0604), 0);
    EXPECT_TRUE(source.copyTo(existing));
    EXPECT_EQ(TestSandbox::readFile(existing.path()), text);
    ASSERT_EQ(::stat(existing.path().toUtf8().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);

    FileRef missing(root + QStringLiteral("/missing.plist"));
    // A failed copy leaves the target as it was, and the error code is stored on the object that
    // copied.
    EXPECT_FALSE(missing.copyTo(fresh));
    EXPECT_EQ(missing.lastErrorCode(), ENOENT);
    EXPECT_EQ(TestSandbox::readFile(fresh.path()), text);

    EXPECT_FALSE(source.copyTo(FileRef(root + QStringLiteral("/no/such/folder/x.plist"))));
    EXPECT_EQ(source.lastErrorCode(), ENOENT);

    FileRef folder(root);
    // Copying a folder as a file fails with EISDIR.
    EXPECT_FALSE(folder.copyTo(FileRef(root + QStringLiteral("/folder copy"))));
    EXPECT_EQ(folder.lastErrorCode(), EISDIR);

    // Only the two copies and their sources are left: no temporary files.
    EXPECT_EQ(QDir(root).entryList({QStringLiteral("*.plist*")}, QDir::Files | QDir::Hidden).size(), 3);
}

// Larger than one piece of the comparison, so that a difference in a later piece must be found too.
QByteArray longText()
{
    QByteArray text;
    // Lines grow with the counter, so the loop simply runs until at least 200,000 bytes are built.
    for (int i = 0; text.size() < 200000; ++i)
        text += "<string>line " + QByteArray::number(i) + "</string>\n";
    return text;
}

struct HoldsCase {
    const char* label;
    QByteArray onDisk;
    QByteArray bytes;
    bool holds;
};

// Takes the text by value and sets the byte to x, or y if it already was x, so the result always
// differs at exactly that offset.
QByteArray withByteChanged(QByteArray text, qsizetype at)
{
    text[at] = text.at(at) == 'x' ? 'y' : 'x';
    return text;
}

// Covers a match, two empty inputs, one changed byte at the start, in a later piece and at the
// end, a size difference either way, and empty against non-empty.
const HoldsCase holdsCases[] = {
    {"same long text", longText(), longText(), true},
    {"both empty", "", "", true},
    {"first byte differs", longText(), withByteChanged(longText(), 0), false},
    {"a byte in a later piece differs", longText(), withByteChanged(longText(), 70000), false},
    {"last byte differs", longText(), withByteChanged(longText(), longText().size() - 1), false},
    {"file longer", longText() + "\n", longText(), false},
    {"file shorter", longText().chopped(1), longText(), false},
    {"empty file, some bytes", "", "x", false},
};

class FileRefHolds : public ::testing::TestWithParam<HoldsCase>
{
};

TEST_P(FileRefHolds, ComparesSizeAndEveryByte)
{
    TestSandbox sandbox;
    const HoldsCase& c = GetParam();
    const FileRef file(TestSandbox::writeFile(sandbox.root() + QStringLiteral("/backup.plist"), c.onDisk));
    EXPECT_EQ(file.holds(c.bytes.toStdString()), c.holds);
}

INSTANTIATE_TEST_SUITE_P(Files, FileRefHolds, ::testing::ValuesIn(holdsCases), [](const auto& info) {
    std::string name = info.param.label;
    std::replace(name.begin(), name.end(), ' ', '_');
    std::replace(name.begin(), name.end(), ',', '_');
    return name;
});

// Even empty bytes are not held by a missing file, a folder or a null ref, so holds needs an
// existing regular file.
TEST(FileRefHolds, NoFileAFolderOrNoneHoldsNothing)
{
    TestSandbox sandbox;
    EXPECT_FALSE(FileRef(sandbox.root() + QStringLiteral("/missing.plist")).holds(""));
    EXPECT_FALSE(FileRef(sandbox.root()).holds(""));
    EXPECT_FALSE(FileRef().holds(""));
}

TEST(FileRefListing, ItemsAreNumberedFromOneInByteOrder)
{
    TestSandbox sandbox;
    const QString folder = sandbox.root() + QStringLiteral("/list");
    const QStringList names = {QStringLiteral("b"), QStringLiteral("B"),  QStringLiteral("a b"),
                               QStringLiteral("Ä"), QStringLiteral("_x"), QStringLiteral(".hidden")};
    for (const QString& name : names)
        TestSandbox::writeFile(folder + QStringLiteral("/") + name, "x");
    QDir().mkpath(folder + QStringLiteral("/sub"));

    // Byte order puts the dot before upper case, underscore and lower case, and the UTF-8 lead
    // byte of Ä after all ASCII; hidden entries and the sub folder are listed, while . and .. are
    // not.
    const QStringList byteOrder = {QStringLiteral(".hidden"), QStringLiteral("B"), QStringLiteral("_x"),
                                   QStringLiteral("a b"),     QStringLiteral("b"), QStringLiteral("sub"),
                                   QStringLiteral("Ä")};
    FileRef ref(folder);
    ASSERT_EQ(ref.count(), byteOrder.size());
    for (int i = 0; i < byteOrder.size(); ++i)
        EXPECT_EQ(ref.item(i + 1).name(), byteOrder[i]) << "item " << i + 1;
    // Numbering starts at one, so 0 and count plus one both give a null ref.
    EXPECT_TRUE(ref.item(0).isNull());
    EXPECT_TRUE(ref.item(byteOrder.size() + 1).isNull());

    QStringList listed;
    EXPECT_TRUE(ref.entryNames(listed));
    EXPECT_EQ(listed, byteOrder);

    FileRef missing(folder + QStringLiteral("/none"));
    // A missing folder counts no entries; entryNames returns false, empties the list and records
    // ENOENT.
    EXPECT_EQ(missing.count(), 0);
    EXPECT_FALSE(missing.entryNames(listed));
    EXPECT_EQ(missing.lastErrorCode(), ENOENT);
    EXPECT_TRUE(listed.isEmpty());
}

} // namespace
