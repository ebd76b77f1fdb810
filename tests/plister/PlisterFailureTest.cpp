/*
 * Runs plister on a table of command lines that must fail, once as a separate process and once
 * in-process, and checks four things: each run reports failure with some text, a process run
 * writes exactly one line, every prepared file keeps its bytes, and no extra entry appears in the
 * folder. The parameterized test fills a temporary folder with fixture files. It measures array
 * sizes with the independent PlistReference reader so that out-of-range indexes land just past the
 * end, then swaps the placeholders of each case and takes a snapshot of the files before the run.
 * Two more tests check that messages name the problem and how PlistPath::split accepts or refuses
 * paths.
 */
#include "PlisterRun.h"

#include "PlistPath.h"
#include "support/PlistReference.h"
#include "support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// A failing command: its arguments, where {L} is a copy of the sample LaTeX macros (item 0 a macro, item 6
// a submenu), {C} one of the sample ConTeXt macros, {MISSING} a file that does not exist, {DIR} a folder,
// {BAD} malformed XML, {NOTPLIST} well-formed XML that is no property list, {DANGLING} a dict key without
// a value, {DANGLINGITEM} such a key in a macro of its submenu. {L#}, {L6#} and {C#} are the sizes of the top
// arrays of {L} and {C} and of {L}'s item 6, so that the out-of-range cases sit just past the end; {L#+1} and
// {C#+1} one more.
struct FailureCase {
    // Becomes the generated test name with _Process or _InProcess appended. gtest accepts only
    // letters, digits and underscores there, so each name must stay that way and be unique.
    const char* name;
    // File placeholders must fill the whole argument to be replaced. Size tokens are replaced
    // anywhere inside one, so /submenu/{L#} becomes, for a 12-item submenu, /submenu/12.
    QStringList args;
};

// Each entry runs twice, once per PlisterRun::Mode. The copy form takes a source file and path and
// then a target file and path, so InsertCopyTooFewArguments stops one argument short.
// SetOnMissingItem and InsertIndexBeyondSize use {L#+1}, one past the first out-of-range index.
const FailureCase failureCases[] = {
    {"NoArguments", {}},
    {"UnknownVerb", {"rename", "{L}", "/submenu/0"}},
    {"RemoveTooFewArguments", {"remove", "{L}"}},
    {"DeleteTooManyArguments", {"delete", "{L}", "/submenu/0", "/submenu/1"}},
    {"SetTooFewArguments", {"set", "string", "x", "{L}"}},
    {"SetNonStringType", {"set", "integer", "1", "{L}", "/submenu/0/name"}},
    {"InsertUnknownType", {"insert", "0", "real", "{L}", "/submenu"}},
    {"InsertStringWithoutValue", {"insert", "name", "string", "{L}", "/submenu/0"}},
    {"InsertCopyTooFewArguments", {"insert", "0", "copy", "{L}", "/submenu/0", "{L}"}},
    {"MissingFile", {"remove", "{MISSING}", "/submenu/0"}},
    {"FolderAsFile", {"remove", "{DIR}", "/submenu/0"}},
    {"MalformedXml", {"remove", "{BAD}", "/submenu/0"}},
    {"NotAPropertyList", {"remove", "{NOTPLIST}", "/submenu/0"}},
    {"KeyWithoutValue", {"set", "string", "x", "{DANGLING}", "/name"}},
    {"TextInsideDict", {"set", "string", "x", "{TEXTINDICT}", "/name"}},
    {"PathWithoutLeadingSlash", {"remove", "{L}", "submenu/0"}},
    {"PathWithEmptyStep", {"remove", "{L}", "/submenu//0"}},
    {"RemoveTop", {"remove", "{L}", "/"}},
    {"MissingKey", {"remove", "{L}", "/menu/0"}},
    {"IndexOutOfRange", {"remove", "{L}", "/submenu/{L#}"}},
    {"NestedIndexOutOfRange", {"delete", "{L}", "/submenu/6/submenu/{L6#}"}},
    {"IndexNotANumber", {"remove", "{L}", "/submenu/first"}},
    {"NegativeIndex", {"remove", "{L}", "/submenu/-1"}},
    {"StepIntoString", {"set", "string", "x", "{L}", "/submenu/0/name/x"}},
    {"SetOnMissingItem", {"set", "string", "x", "{L}", "/submenu/{L#+1}/name"}},
    {"SetOverArray", {"set", "string", "x", "{L}", "/submenu"}},
    {"SetOverDict", {"set", "string", "x", "{L}", "/submenu/6"}},
    {"SetIntoArrayIndexBeyondEnd", {"set", "string", "x", "{L}", "/submenu/{L#}"}},
    {"InsertIndexBeyondSize", {"insert", "{L#+1}", "dict", "{L}", "/submenu"}},
    {"InsertIndexNotANumber", {"insert", "name", "dict", "{L}", "/submenu"}},
    {"InsertIntoString", {"insert", "0", "dict", "{L}", "/submenu/0/name"}},
    {"InsertIntoMissingContainer", {"insert", "", "dict", "{L}", "/submenu/0/submenu"}},
    {"InsertExistingKey", {"insert", "name", "string", "x", "{L}", "/submenu/0"}},
    {"InsertEmptyKeyIntoDict", {"insert", "", "array", "{L}", "/submenu/0"}},
    {"CopyIntoItself", {"insert", "0", "copy", "{L}", "/submenu/6", "{L}", "/submenu/6/submenu/"}},
    {"CopyIntoItsOwnDict", {"insert", "again", "copy", "{L}", "/submenu/6", "{L}", "/submenu/6"}},
    {"CopyTopIntoItsArray", {"insert", "", "copy", "{L}", "/", "{L}", "/submenu/"}},
    {"CopyMissingSource", {"insert", "0", "copy", "{C}", "/submenu/{C#}", "{L}", "/submenu/"}},
    {"CopyFromMissingFile", {"insert", "0", "copy", "{MISSING}", "/submenu/0", "{L}", "/submenu/"}},
    {"CopyToMissingFile", {"insert", "0", "copy", "{L}", "/submenu/0", "{MISSING}", "/submenu/"}},
    {"CopyToBadIndex", {"insert", "{C#+1}", "copy", "{L}", "/submenu/0", "{C}", "/submenu/"}},
    {"CopyFromKeyWithoutValue", {"insert", "0", "copy", "{DANGLING}", "/", "{L}", "/submenu/"}},
    {"CopyFromItemWithKeyWithoutValue",
     {"insert", "0", "copy", "{DANGLINGITEM}", "/submenu/0", "{L}", "/submenu/"}},
    {"CopyBesideItemWithKeyWithoutValue",
     {"insert", "0", "copy", "{DANGLINGITEM}", "/submenu/1", "{L}", "/submenu/"}},
};

// The test copies this installed sample into its temporary folder and edits only the copy.
QString latexSample()
{
    return TestSandbox::sample("installed/Macros_LaTeX.plist");
}

// The number of elements of the array at a tool path such as /submenu/6/submenu, read independently of
// plister; -1 when there is no such array.
int arraySize(const QString& file, const QString& path)
{
    // Reading with PlistReference rather than plister keeps the expected sizes apart from the code
    // under test. A file that fails to read gives a null root and so -1.
    const auto root = PlistReference::read(file);
    const PlistReference::Value* value = root ? &*root : nullptr;
    // SkipEmptyParts drops the leading slash and any trailing one, so /submenu/6/submenu walks the
    // steps submenu, 6 and submenu.
    for (const QString& step : path.split('/', Qt::SkipEmptyParts)) {
        if (!value)
            break;
        if (value->type == PlistReference::Type::Array) {
            const int index = step.toInt();
            // An index outside 0..size-1 ends the walk with null; for example, step 7 in a 7-item
            // array gives null.
            value = index >= 0 && index < value->items.size() ? &value->items.at(index) : nullptr;
        } else {
            // Any value that is not an array is searched by key; a null result from find ends the
            // walk.
            value = value->find(step);
        }
    }
    // Only an array at the end of the walk gives a size. A string, a dict or nothing gives -1.
    return value && value->type == PlistReference::Type::Array ? int(value->items.size()) : -1;
}

// Takes a failure case and the way plister runs: as a separate process or called in-process.
class PlisterFailureTest : public ::testing::TestWithParam<std::tuple<FailureCase, PlisterRun::Mode>>
{
};

TEST_P(PlisterFailureTest, ReportsOneLineAndLeavesEveryFileAlone)
{
    const auto& [failure, mode] = GetParam();
    QTemporaryDir dir;
    // Only files the test creates are listed here, because each of them is read and compared after
    // the run. {MISSING} must not exist and {DIR} is a folder, so both are handled apart.
    const QMap<QString, QString> files = {{"{L}", dir.filePath("latex.plist")},
                                          {"{C}", dir.filePath("context.plist")},
                                          {"{BAD}", dir.filePath("bad.plist")},
                                          {"{NOTPLIST}", dir.filePath("notplist.plist")},
                                          {"{DANGLING}", dir.filePath("dangling.plist")},
                                          {"{TEXTINDICT}", dir.filePath("textindict.plist")},
                                          {"{DANGLINGITEM}", dir.filePath("danglingitem.plist")}};
    ASSERT_TRUE(QFile::copy(latexSample(), files["{L}"]));
    ASSERT_TRUE(QFile::copy(TestSandbox::sample("installed/Macros_ConTeXt.plist"), files["{C}"]));
    const QByteArray latex = TestSandbox::readFile(files["{L}"]);
    // Cutting the sample in half stops the XML mid-document, which makes it malformed.
    TestSandbox::writeFile(files["{BAD}"], latex.left(latex.size() / 2));
    // Well-formed XML whose root element is not plist.
    TestSandbox::writeFile(files["{NOTPLIST}"], "<?xml version=\"1.0\"?>\n<menu><dict/></menu>\n");
    // The dict ends right after the key x, with no value following it.
    TestSandbox::writeFile(
        files["{DANGLING}"],
        "<plist version=\"1.0\"><dict><key>name</key><string>n</string><key>x</key></dict></plist>");
    // Only item 0 of this submenu has a key without a value; item 1 is complete.
    // CopyBesideItemWithKeyWithoutValue therefore copies a sound item out of a file that is broken
    // elsewhere.
    TestSandbox::writeFile(
        files["{DANGLINGITEM}"],
        "<plist version=\"1.0\"><dict><key>submenu</key><array>"
        "<dict><key>name</key><string>A</string><key>orphan</key></dict>"
        "<dict><key>name</key><string>B</string><key>content</key><string>b</string></dict>"
        "</array></dict></plist>");
    // The text stray sits directly inside the dict, between its elements.
    TestSandbox::writeFile(
        files["{TEXTINDICT}"],
        "<plist version=\"1.0\"><dict>stray<key>name</key><string>n</string></dict></plist>");
    // This folder is one more entry in the final directory count, hence files.size() + 1.
    QDir(dir.path()).mkdir("folder");

    const int latexSize = arraySize(files["{L}"], "/submenu");
    const int latexNestedSize = arraySize(files["{L}"], "/submenu/6/submenu");
    const int contextSize = arraySize(files["{C}"], "/submenu");
    // The nested and SetOverDict cases need item 6 to exist and hold a non-empty submenu. ASSERT
    // stops the test rather than run cases against a sample of the wrong shape.
    ASSERT_GT(latexSize, 6);
    ASSERT_GT(latexNestedSize, 0);
    ASSERT_GT(contextSize, 0);
    const QList<QPair<QString, int>> sizes = {{"{L#}", latexSize},
                                              {"{L#+1}", latexSize + 1},
                                              {"{L6#}", latexNestedSize},
                                              {"{C#}", contextSize},
                                              {"{C#+1}", contextSize + 1}};

    // Arguments that match a whole file placeholder become paths, while files.value(arg, arg)
    // leaves any other argument as it is. Size tokens are then replaced inside every argument.
    QStringList args = failure.args;
    for (QString& arg : args) {
        if (arg == "{MISSING}")
            arg = dir.filePath("missing.plist");
        else if (arg == "{DIR}")
            arg = dir.filePath("folder");
        else
            arg = files.value(arg, arg);
        for (const auto& [token, size] : sizes)
            arg.replace(token, QString::number(size));
    }
    // The snapshot is taken right before the run, so any write by plister fails the comparison
    // below, even a write to a file the command never named.
    QMap<QString, QByteArray> before;
    for (const QString& path : files)
        before[path] = TestSandbox::readFile(path);

    const PlisterRun::Outcome outcome = PlisterRun::run(mode, args);

    EXPECT_FALSE(outcome.ok);
    // trimmed() keeps output made only of blanks or a bare line feed from passing as a message.
    EXPECT_FALSE(outcome.output.trimmed().isEmpty());
    // The one-line rule is checked only for a separate process, where the output is what the tool
    // itself wrote.
    if (mode == PlisterRun::Mode::Process) {
        EXPECT_TRUE(outcome.output.endsWith('\n')) << outcome.output.toStdString();
        EXPECT_EQ(outcome.output.count('\n'), 1) << outcome.output.toStdString();
    }
    for (const QString& path : files)
        EXPECT_EQ(TestSandbox::readFile(path), before[path]) << path.toStdString();
    // Hidden entries are counted too, so any leftover temporary file raises the count above the
    // seven fixtures plus the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
              files.size() + 1)
        << "no file is left behind";
}

// Every table case is crossed with both run modes, and the name lambda gives each pair its own
// test name.
INSTANTIATE_TEST_SUITE_P(Table, PlisterFailureTest,
                         ::testing::Combine(::testing::ValuesIn(failureCases),
                                            ::testing::Values(PlisterRun::Mode::Process,
                                                              PlisterRun::Mode::InProcess)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == PlisterRun::Mode::Process ? "_Process"
                                                                                          : "_InProcess");
                         });

TEST(PlisterFailureTest, MessageNamesTheProblem)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("latex.plist");
    ASSERT_TRUE(QFile::copy(latexSample(), file));
    // size is the submenu's item count, so /submenu/size is the first index past the end. A
    // 12-item submenu, for example, must give: index 12 is out of range for the array at /submenu
    // (12 elements).
    const QString size = QString::number(arraySize(file, "/submenu"));
    const QList<QPair<QStringList, QString>> cases = {
        {{"remove", file, "/submenu/" + size},
         "index " + size + " is out of range for the array at /submenu (" + size + " elements)"},
        {{"set", "string", "x", file, "/submenu/6"}, "/submenu/6 is a dict, not a string"},
        {{"insert", "0", "copy", file, "/submenu/6", file, "/submenu/6/submenu/"}, "into itself"},
        {{"frobnicate"}, "unknown command \"frobnicate\""},
        {{"remove", dir.filePath("none.plist"), "/submenu/0"}, "none.plist"},
    };
    for (const auto& [args, part] : cases) {
        // Labels any failure with the command line that caused it.
        SCOPED_TRACE(args.join(' ').toStdString());
        const PlisterRun::Outcome outcome = PlisterRun::process(args);
        EXPECT_TRUE(outcome.output.contains(part)) << outcome.output.toStdString();
    }
}

// A path must begin with a slash. The bare slash is the top, with no steps, and one trailing slash
// is allowed; an empty step anywhere else is refused with a non-empty error.
TEST(PlistPathTest, SplitsStepsAndRefusesMalformedPaths)
{
    const QList<QPair<std::string, std::vector<std::string>>> good = {
        {"/", {}},
        {"/submenu", {"submenu"}},
        {"/submenu/", {"submenu"}},
        {"/submenu/3/submenu/0/name", {"submenu", "3", "submenu", "0", "name"}},
        {"/a b/é", {"a b", "é"}},
    };
    for (const auto& [text, expected] : good) {
        std::vector<std::string> steps;
        std::string error;
        EXPECT_TRUE(PlistPath::split(text, steps, error)) << text << ": " << error;
        EXPECT_EQ(steps, expected) << text;
    }
    // // is refused even though / alone is accepted, because the second slash makes an empty step.
    for (const std::string text : {"", "submenu", "//", "/submenu//", "/a//b"}) {
        std::vector<std::string> steps;
        std::string error;
        EXPECT_FALSE(PlistPath::split(text, steps, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

} // namespace
