#include "PlisterRun.h"

#include "PlistPath.h"
#include "support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// A failing command: its arguments, where {L} is a copy of Macros_Latex.plist, {C} one of
// Macros_Context.plist, {MISSING} a file that does not exist, {DIR} a folder, {BAD} malformed XML,
// {NOTPLIST} well-formed XML that is no property list, {DANGLING} a dict key without a value.
struct FailureCase {
    const char* name;
    QStringList args;
};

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
    {"IndexOutOfRange", {"remove", "{L}", "/submenu/33"}},
    {"NestedIndexOutOfRange", {"delete", "{L}", "/submenu/6/submenu/8"}},
    {"IndexNotANumber", {"remove", "{L}", "/submenu/first"}},
    {"NegativeIndex", {"remove", "{L}", "/submenu/-1"}},
    {"StepIntoString", {"set", "string", "x", "{L}", "/submenu/0/name/x"}},
    {"SetOnMissingItem", {"set", "string", "x", "{L}", "/submenu/40/name"}},
    {"SetOverArray", {"set", "string", "x", "{L}", "/submenu"}},
    {"SetOverDict", {"set", "string", "x", "{L}", "/submenu/6"}},
    {"SetIntoArrayIndexBeyondEnd", {"set", "string", "x", "{L}", "/submenu/33"}},
    {"InsertIndexBeyondSize", {"insert", "34", "dict", "{L}", "/submenu"}},
    {"InsertIndexNotANumber", {"insert", "name", "dict", "{L}", "/submenu"}},
    {"InsertIntoString", {"insert", "0", "dict", "{L}", "/submenu/0/name"}},
    {"InsertIntoMissingContainer", {"insert", "", "dict", "{L}", "/submenu/0/submenu"}},
    {"InsertExistingKey", {"insert", "name", "string", "x", "{L}", "/submenu/0"}},
    {"InsertEmptyKeyIntoDict", {"insert", "", "array", "{L}", "/submenu/0"}},
    {"CopyIntoItself", {"insert", "0", "copy", "{L}", "/submenu/6", "{L}", "/submenu/6/submenu/"}},
    {"CopyIntoItsOwnDict", {"insert", "again", "copy", "{L}", "/submenu/6", "{L}", "/submenu/6"}},
    {"CopyTopIntoItsArray", {"insert", "", "copy", "{L}", "/", "{L}", "/submenu/"}},
    {"CopyMissingSource", {"insert", "0", "copy", "{C}", "/submenu/14", "{L}", "/submenu/"}},
    {"CopyFromMissingFile", {"insert", "0", "copy", "{MISSING}", "/submenu/0", "{L}", "/submenu/"}},
    {"CopyToMissingFile", {"insert", "0", "copy", "{L}", "/submenu/0", "{MISSING}", "/submenu/"}},
    {"CopyToBadIndex", {"insert", "15", "copy", "{L}", "/submenu/0", "{C}", "/submenu/"}},
};

class PlisterFailureTest : public ::testing::TestWithParam<std::tuple<FailureCase, PlisterRun::Mode>>
{
};

TEST_P(PlisterFailureTest, ReportsOneLineAndLeavesEveryFileAlone)
{
    const auto& [failure, mode] = GetParam();
    QTemporaryDir dir;
    const QMap<QString, QString> files = {
        {"{L}", dir.filePath("latex.plist")},           {"{C}", dir.filePath("context.plist")},
        {"{BAD}", dir.filePath("bad.plist")},           {"{NOTPLIST}", dir.filePath("notplist.plist")},
        {"{DANGLING}", dir.filePath("dangling.plist")}, {"{TEXTINDICT}", dir.filePath("textindict.plist")}};
    ASSERT_TRUE(QFile::copy(TestSandbox::fixture("Macros_Latex.plist"), files["{L}"]));
    ASSERT_TRUE(QFile::copy(TestSandbox::fixture("Macros_Context.plist"), files["{C}"]));
    TestSandbox::writeFile(files["{BAD}"],
                           TestSandbox::readFile(TestSandbox::fixture("Macros_Latex.plist")).left(5000));
    TestSandbox::writeFile(files["{NOTPLIST}"], "<?xml version=\"1.0\"?>\n<menu><dict/></menu>\n");
    TestSandbox::writeFile(
        files["{DANGLING}"],
        "<plist version=\"1.0\"><dict><key>name</key><string>n</string><key>x</key></dict></plist>");
    TestSandbox::writeFile(
        files["{TEXTINDICT}"],
        "<plist version=\"1.0\"><dict>stray<key>name</key><string>n</string></dict></plist>");
    QDir(dir.path()).mkdir("folder");

    QStringList args = failure.args;
    for (QString& arg : args) {
        if (arg == "{MISSING}")
            arg = dir.filePath("missing.plist");
        else if (arg == "{DIR}")
            arg = dir.filePath("folder");
        else
            arg = files.value(arg, arg);
    }
    QMap<QString, QByteArray> before;
    for (const QString& path : files)
        before[path] = TestSandbox::readFile(path);

    const PlisterRun::Outcome outcome = PlisterRun::run(mode, args);

    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(outcome.output.trimmed().isEmpty());
    if (mode == PlisterRun::Mode::Process) {
        EXPECT_TRUE(outcome.output.endsWith('\n')) << outcome.output.toStdString();
        EXPECT_EQ(outcome.output.count('\n'), 1) << outcome.output.toStdString();
    }
    for (const QString& path : files)
        EXPECT_EQ(TestSandbox::readFile(path), before[path]) << path.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
              files.size() + 1)
        << "no file is left behind";
}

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
    ASSERT_TRUE(QFile::copy(TestSandbox::fixture("Macros_Latex.plist"), file));
    const QList<QPair<QStringList, QString>> cases = {
        {{"remove", file, "/submenu/33"}, "index 33 is out of range for the array at /submenu (33 elements)"},
        {{"set", "string", "x", file, "/submenu/6"}, "/submenu/6 is a dict, not a string"},
        {{"insert", "0", "copy", file, "/submenu/6", file, "/submenu/6/submenu/"}, "into itself"},
        {{"frobnicate"}, "unknown command \"frobnicate\""},
        {{"remove", dir.filePath("none.plist"), "/submenu/0"}, "none.plist"},
    };
    for (const auto& [args, part] : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const PlisterRun::Outcome outcome = PlisterRun::process(args);
        EXPECT_TRUE(outcome.output.contains(part)) << outcome.output.toStdString();
    }
}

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
    for (const std::string text : {"", "submenu", "//", "/submenu//", "/a//b"}) {
        std::vector<std::string> steps;
        std::string error;
        EXPECT_FALSE(PlistPath::split(text, steps, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

} // namespace
