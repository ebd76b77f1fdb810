/*
 * Checks that plister refuses to write a text it could produce but that is not a valid macro
 * plist, both for a single command and inside a batch, and that the macro plist check refuses
 * every text plister's own reading of its output refuses. The fixture writes a case's file and an
 * ordinary second file into a fresh temporary folder. Each test records the folder's entries in
 * before, runs the tool through PlisterRun, and then calls expectRefused, which compares the
 * output, both files' bytes and the folder's entries with what they were. The second table skips
 * the tool and feeds texts straight to PlistDocument::verifyOutput and MacroPlistCheck::checkFile.
 */
#include "PlistDocument.h"
#include "PlisterBatch.h"
#include "PlisterRun.h"

#include "model/MacroPlistCheck.h"
#include "support/TestSandbox.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// A top dict with a name string and a submenu array holding one empty dict; it is the second
// file's content and the base every case below edits.
const QByteArray macroFile = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<plist version=\"1.0\">\n<dict>\n\t<key>name</key>\n\t<string>old</string>\n"
                             "\t<key>submenu</key>\n\t<array>\n\t\t<dict/>\n\t</array>\n</dict>\n</plist>\n";

// A file with one more value beside the name and the items.
QByteArray withValue(const QByteArray& value)
{
    // Adds a key n and the given element just before the submenu key, so the top dict keeps its
    // name and items; withValue("<integer>12x</integer>") yields a file whose extra value is that
    // integer.
    return QByteArray(macroFile).replace("\t<key>submenu</key>",
                                         "\t<key>n</key>\n\t" + value + "\n\t<key>submenu</key>");
}

// An edit whose result plister itself could write, but that is not a valid macro plist: the file, the
// command's words and path, and the fault the check names.
struct NotAMacroPlistCase {
    // Used for the test's name and, through PrintTo, for failure messages.
    const char* name;
    QByteArray bytes;
    // The command's words before the target; args() appends the file and then path.
    QStringList words;
    const char* path;
    // Only a part of the output, checked with contains, not the whole line.
    const char* fault;
};

// gtest calls PrintTo to show a parameter in failure messages, so the case prints by name rather
// than as its bytes.
void PrintTo(const NotAMacroPlistCase& c, std::ostream* os)
{
    *os << c.name;
}

// ItemsRemoved starts valid and the remove makes it invalid; NoItemsToBeginWith lacks items
// already, so even the harmless set of /name leaves it refused.
const NotAMacroPlistCase notAMacroPlistCases[] = {
    {"ItemsRemoved", macroFile, {"remove"}, "/submenu", "a top <dict> without an <array> of items"},
    {"NoItemsToBeginWith",
     "<plist version=\"1.0\"><dict><key>name</key><string>old</string></dict></plist>\n",
     {"set", "string", "new"},
     "/name",
     "a top <dict> without an <array> of items"},
    {"IntegerNotANumber",
     withValue("<integer>12x</integer>"),
     {"set", "string", "new"},
     "/name",
     "<integer> holding \"12x\", which is not of its type"},
    {"DateInAnotherForm",
     withValue("<date>yesterday</date>"),
     {"set", "string", "new"},
     "/name",
     "<date> holding \"yesterday\""},
    {"DataNotBase64",
     withValue("<data>!!</data>"),
     {"set", "string", "new"},
     "/name",
     "<data> holding \"!!\""},
};

// Members are initialised in declaration order, so dir exists before file and other are written
// into it; GetParam is usable in these initialisers.
class PlisterMacroCheckTest : public ::testing::TestWithParam<NotAMacroPlistCase>
{
protected:
    // Checks that the run failed with one line naming file and the fault, and that no file changed.
    void expectRefused(const PlisterRun::Outcome& outcome)
    {
        EXPECT_FALSE(outcome.ok);
        const QString prefix = QStringLiteral("plister: not writing ") + file +
                               QStringLiteral(": the text to be written is not a valid macro plist (");
        // The prefix names the file refused, so a refusal of the wrong file in a batch fails here.
        EXPECT_TRUE(outcome.output.startsWith(prefix)) << outcome.output.toStdString();
        EXPECT_TRUE(outcome.output.contains(QString::fromUtf8(GetParam().fault)))
            << outcome.output.toStdString();
        // Exactly one newline: the whole refusal, even one quoting a value, is a single line.
        EXPECT_EQ(outcome.output.count(QLatin1Char('\n')), 1) << outcome.output.toStdString();
        EXPECT_TRUE(outcome.output.endsWith(QStringLiteral(")\n"))) << outcome.output.toStdString();
        EXPECT_EQ(TestSandbox::readFile(file), GetParam().bytes);
        // The second file is unchanged too; in the batch test its valid edit comes first and must
        // be dropped with the refused one.
        EXPECT_EQ(TestSandbox::readFile(other), macroFile);
        // before must be filled by the test before the run; a leftover temporary file from an
        // aborted write would make the lists differ.
        EXPECT_EQ(entries(), before) << "no file is left behind";
    }

    QStringList entries() const
    {
        // Hidden is included so files whose names start with a dot are counted as well.
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QStringList args(const QString& target) const
    {
        // For ItemsRemoved this gives remove, the file, /submenu.
        return GetParam().words + QStringList{target, QString::fromUtf8(GetParam().path)};
    }

    QTemporaryDir dir;
    QString file = TestSandbox::writeFile(dir.filePath("Macros_x.plist"), GetParam().bytes);
    QString other = TestSandbox::writeFile(dir.filePath("Macros_y.plist"), macroFile);
    // Only the batch test writes the list, and it does so before taking before, so the list never
    // counts as left behind.
    QString list = dir.filePath("commands.txt");
    QStringList before; // the folder's entries before the run
};

TEST_P(PlisterMacroCheckTest, SingleRunLeavesTheFileAndSaysWhyInOneLine)
{
    // Taken after the fixture wrote both files and before the tool runs.
    before = entries();
    expectRefused(PlisterRun::process(args(file)));
}

TEST_P(PlisterMacroCheckTest, BatchWritesNoFileAndSaysWhyInOneLine)
{
    // The valid edit of other is line one and the refused edit line two, so a batch that wrote
    // files as it went would change other.
    std::vector<std::string> good{"set", "string", "new", other.toStdString(), "/name"};
    std::vector<std::string> bad;
    for (const QString& arg : args(file))
        bad.push_back(arg.toStdString());
    // formatLine quotes each argument vector as one line; the two lines are joined with a newline
    // and the last has none.
    TestSandbox::writeFile(list, QByteArray::fromStdString(PlisterBatch::formatLine(good) + "\n" +
                                                           PlisterBatch::formatLine(bad)));
    before = entries();
    expectRefused(PlisterRun::process({"batch", list}));
}

// Each instance is named by its case's name.
INSTANTIATE_TEST_SUITE_P(Table, PlisterMacroCheckTest, ::testing::ValuesIn(notAMacroPlistCases),
                         [](const auto& info) { return std::string(info.param.name); });

// plister reads its own text again only to word a fault, after the macro plist check has refused it: every
// text that reading refuses, the check must refuse too.
struct UnreadableOutputCase {
    const char* name;
    QByteArray text;
};

// Each case edits macroFile's bytes, or is empty; the names say what the edit is meant to be.
const UnreadableOutputCase unreadableOutputs[] = {
    {"ControlCharacter", QByteArray(macroFile).replace("old", "o\x01ld")},
    {"LoneSurrogate", QByteArray(macroFile).replace("old", "o\xED\xA0\x80ld")},
    {"NonCharacterFffe", QByteArray(macroFile).replace("old", "o\xEF\xBF\xBEld")},
    {"ByteThatIsNotUtf8", QByteArray(macroFile).replace("old", "caf\xE9")},
    {"OverlongSlash", QByteArray(macroFile).replace("old", "\xC0\xAF")},
    {"UnclosedElement", QByteArray(macroFile).replace("</string>", "")},
    {"MismatchedEnd", QByteArray(macroFile).replace("</dict>\n</plist>", "</array>\n</plist>")},
    {"ArrayInsidePlist",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array/>\n</plist>\n"},
    {"Empty", ""},
};

void PrintTo(const UnreadableOutputCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnreadableOutputTest : public ::testing::TestWithParam<UnreadableOutputCase>
{
};

TEST_P(UnreadableOutputTest, TheMacroPlistCheckRefusesWhatPlistersReadingRefuses)
{
    const std::string text = GetParam().text.toStdString();
    // Guards the table itself: a case plister's reading accepts would show nothing about the
    // check, so the test stops there.
    ASSERT_FALSE(PlistDocument::verifyOutput(text)) << "the case must be one plister's reading refuses";
    // The check's result converts to false when it refuses.
    EXPECT_FALSE(MacroPlistCheck::checkFile(text));
}

INSTANTIATE_TEST_SUITE_P(Table, UnreadableOutputTest, ::testing::ValuesIn(unreadableOutputs),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
