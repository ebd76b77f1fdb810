/*
 * Exercises the plister commands that edits are made of. TreeRow::toolPath and
 * PlisterCommands::displayForm turn row paths and arguments into tool paths and a shell-style
 * line, and PlisterTool::run reports each way a run can fail. EditOperations::deleteItems and
 * saveItem change copies of a sample macro file through the real tool, one command per run.
 * Results are checked by reading the file back with PlistReference and walking its tree by row
 * path, or by comparing bytes to show that a failed edit left the file unchanged. Scripted runs
 * stand in where a failure must be forced.
 */
#include "editing/PlisterCommands.h"
#include "editing/EditOperations.h"
#include "model/MacroFileState.h"

#include "platform/QtProcessRunner.h"
#include "support/PlistReference.h"
#include "support/TestSandbox.h"

#include <QFile>

#include <gtest/gtest.h>

namespace
{

using Value = PlistReference::Value;

// A sandbox whose plister is the real built tool, and copies of macro files in its macros folder.
class PlisterCommandsTest : public ::testing::Test
{
protected:
    // A writable copy of the project's sample LaTeX macros: item 3 a macro, items 6, 7 and 9 submenus.
    QString copyLatexSample()
    {
        // Copying into the sandbox's macros folder leaves the installed sample untouched; setting
        // owner read and write lets the tool change the copy.
        const QString path = sandbox.macrosFolder() + QStringLiteral("/Macros_LaTeX.plist");
        EXPECT_TRUE(QFile::copy(TestSandbox::sample(QStringLiteral("installed/Macros_LaTeX.plist")), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    // An unreadable file gives an empty Value, so comparisons fail instead of the test stopping on
    // an empty optional.
    static Value tree(const QString& path) { return PlistReference::read(path).value_or(Value{}); }

    // The item at rowPath; a failure and an empty value when there is none.
    static Value item(const Value& root, const QList<int>& rowPath)
    {
        // Each index steps into the current item's "submenu" array: {7, 3} is item 3 of the
        // submenu of top item 7. A missing submenu or an out-of-range index records a non-fatal
        // failure and returns an empty Value, so the test goes on and its later checks fail too.
        const Value* value = &root;
        for (int index : rowPath) {
            const Value* submenu = value->find(QStringLiteral("submenu"));
            if (!submenu || index < 0 || index >= submenu->items.size()) {
                ADD_FAILURE() << "no item " << index;
                return Value{};
            }
            value = &submenu->items.at(index);
        }
        return *value;
    }

    // The items of the submenu at rowPath (the top array for an empty row path), for expected trees.
    static QList<Value>& submenuItems(Value& root, const QList<int>& rowPath)
    {
        // Mutable twin of item(), used to edit an expected tree; after walking rowPath it returns
        // the submenu array of the item reached. On a bad index it returns the array it was
        // indexing, so the caller still gets a valid reference.
        Value* value = &root;
        for (int index : rowPath) {
            QList<Value>& items = submenuOf(*value).items;
            if (index < 0 || index >= items.size()) {
                ADD_FAILURE() << "no item " << index;
                return items;
            }
            value = &items[index];
        }
        return submenuOf(*value).items;
    }

    static Value& submenuOf(Value& dict)
    {
        // Scans the pairs in order for "submenu"; without one it records a failure and returns the
        // dict itself, so a reference can still be handed back.
        for (auto& pair : dict.pairs) {
            if (pair.first == QLatin1String("submenu"))
                return pair.second;
        }
        ADD_FAILURE() << "no submenu";
        return dict;
    }

    static QString text(const Value& dict, const char* key)
    {
        // An absent key reads as "<missing>", which shows plainly in a failed EXPECT_EQ.
        const Value* value = dict.find(QString::fromLatin1(key));
        return value ? value->text : QStringLiteral("<missing>");
    }

    int plisterRuns() const
    {
        // Only calls to the tool's own path count; calls to any other program the runner records
        // are left out.
        return static_cast<int>(
            std::count_if(sandbox.runner.calls.begin(), sandbox.runner.calls.end(),
                          [this](const auto& call) { return call.program == tool.path(); }));
    }

    TestSandbox sandbox;
    // These cases judge single runs; batches have cases of their own.
    PlisterTool tool{QStringLiteral(BRANWICK_PLISTER_TOOL), sandbox.runner, QStringList()};
    // Refers to tool, so it must stay declared after it.
    EditOperations edits{tool, sandbox.folders().temporary()};
};

TEST(PlisterToolPathTest, ReplacesEveryCommaAndPrefixesTheTopArray)
{
    // A row path is comma-separated indexes from the top, and each index becomes "/submenu/" plus
    // the index: "12,3" becomes "/submenu/12/submenu/3".
    const QList<QPair<QString, QString>> cases = {
        {"0", "/submenu/0"},
        {"5", "/submenu/5"},
        {"12,3", "/submenu/12/submenu/3"},
        {"3,0,2", "/submenu/3/submenu/0/submenu/2"},
        {"10,20,30,40", "/submenu/10/submenu/20/submenu/30/submenu/40"},
    };
    for (const auto& [rowPath, toolPath] : cases)
        EXPECT_EQ(TreeRow::toolPath(rowPath), toolPath) << rowPath.toStdString();
}

TEST(PlisterDisplayFormTest, QuotesKeysAndValuesEscapesFilesAndLeavesTheRestBare)
{
    const QString path = QStringLiteral("/Users/me/Library/Application Support/Branwick/plister");
    // The expected prefix puts a backslash before the blank in the tool path and ends with one
    // space before the command.
    const QString tool = QStringLiteral("/Users/me/Library/Application\\ Support/Branwick/plister ");
    const QString file = QStringLiteral("/Users/me/My Macros/Macros_Latex (copy).plist");
    // In the shown file name, the blanks and both parentheses get a backslash.
    const QString shown = QStringLiteral("/Users/me/My\\ Macros/Macros_Latex\\ \\(copy\\).plist");
    // Verbs, tree paths and type names stay bare. The value of set and the keys of insert (name,
    // content, submenu) are wrapped in double quotes with inner quotes left as they are. Empty
    // strings become "", while the numeric index 4 stays bare. Every file argument is escaped,
    // including the second file of a copy.
    const QList<QPair<QStringList, QString>> cases = {
        {{"remove", file, "/submenu/3/submenu/0"}, "remove " + shown + " /submenu/3/submenu/0"},
        {{"delete", file, "/submenu/1"}, "delete " + shown + " /submenu/1"},
        {{"set", "string", "$x$ \"y\"", file, "/submenu/3/content"},
         "set string \"$x$ \"y\"\" " + shown + " /submenu/3/content"},
        {{"set", "string", "", file, "/submenu/3/name"}, "set string \"\" " + shown + " /submenu/3/name"},
        {{"insert", "", "dict", file, "/submenu"}, "insert \"\" dict " + shown + " /submenu"},
        {{"insert", "4", "dict", file, "/submenu/2/submenu"},
         "insert 4 dict " + shown + " /submenu/2/submenu"},
        {{"insert", "name", "string", "New item", file, "/submenu/4"},
         "insert \"name\" string \"New item\" " + shown + " /submenu/4"},
        {{"insert", "content", "string", "", file, "/submenu/4"},
         "insert \"content\" string \"\" " + shown + " /submenu/4"},
        {{"insert", "submenu", "array", file, "/submenu/4"},
         "insert \"submenu\" array " + shown + " /submenu/4"},
        {{"insert", "0", "copy", file, "/submenu/1", "/tmp/other file.plist", "/submenu/2/submenu/"},
         "insert 0 copy " + shown + " /submenu/1 /tmp/other\\ file.plist /submenu/2/submenu/"},
    };
    for (const auto& [args, expected] : cases)
        EXPECT_EQ(PlisterCommands::displayForm(path, args), tool + expected) << args.join(' ').toStdString();
}

TEST_F(PlisterCommandsTest, RunPlisterGivesEmptyTextOnSuccessAndTheToolsLineOnFailure)
{
    const QString file = copyLatexSample();
    // A successful set gives empty output.
    EXPECT_EQ(tool.run({"set", "string", "x", file, "/submenu/0/name"}).output, QString());
    // Item 99 does not exist, so remove fails and the output is the tool's own line, starting
    // "plister: " and naming the path.
    const QString failure = tool.run({"remove", file, "/submenu/99"}).output;
    EXPECT_TRUE(failure.startsWith("plister: ")) << failure.toStdString();
    EXPECT_TRUE(failure.contains("/submenu")) << failure.toStdString();
}

TEST_F(PlisterCommandsTest, RunPlisterReportsEveryWayTheToolCanFailSilently)
{
    const QStringList args = {"remove", "/x.plist", "/submenu/0"};
    // A missing program, an empty path and a default-constructed tool cannot start, and each
    // yields a non-empty message rather than empty output that would read as success.
    EXPECT_FALSE(PlisterTool(sandbox.root() + QStringLiteral("/no such folder/plister"), sandbox.runner)
                     .run(args)
                     .output.isEmpty());
    EXPECT_FALSE(PlisterTool(QString(), sandbox.runner).run(args).output.isEmpty());
    EXPECT_FALSE(PlisterTool().run(args).output.isEmpty());

    const PlisterTool scripted(QStringLiteral("/opt/tools/plister"), sandbox.runner);
    // Status -1, or a nonzero status with no text, must still produce a message. With status 0,
    // whatever the tool printed is passed through, and silence stays empty.
    sandbox.runner.script(scripted.path(), -1); // crashed
    EXPECT_FALSE(scripted.run(args).output.isEmpty());
    sandbox.runner.script(scripted.path(), 3); // failed without a word
    EXPECT_FALSE(scripted.run(args).output.isEmpty());
    sandbox.runner.script(scripted.path(), 0, "warning: odd file\n");
    EXPECT_EQ(scripted.run(args).output, "warning: odd file\n");
    sandbox.runner.script(scripted.path(), 0);
    EXPECT_EQ(scripted.run(args).output, QString());
    // The arguments reach the program unchanged and in order.
    EXPECT_EQ(sandbox.runner.calls.last().args, (QStringList{"remove", "/x.plist", "/submenu/0"}));
}

TEST_F(PlisterCommandsTest, DeleteItemsRemovesTheRowsItem)
{
    const QString file = copyLatexSample();
    // The expected tree is the file as read, minus item 2 of top item 9's submenu; the whole tree
    // is then compared, so any other change fails too.
    Value expected = tree(file);
    QList<Value>& items = submenuItems(expected, {9});
    ASSERT_GT(items.size(), 2);
    items.removeAt(2);

    const EditResult result = edits.deleteItems(FileRef(file), MacroFileState::read(file), {"9,2"});

    EXPECT_TRUE(tree(file) == expected);
    EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join('\n').toStdString();
}

TEST_F(PlisterCommandsTest, DeleteItemsFailureNamesTheRowPathAndTheToolsOutput)
{
    const QString file = copyLatexSample();
    // Bytes are kept so the check below can show that the failed delete left nothing removed, rows
    // 0 and 1 included.
    const QByteArray before = TestSandbox::readFile(file);

    // Item 3 is a macro: it has no submenu. Removed last first, it is the first to fail.
    const EditResult result =
        edits.deleteItems(FileRef(file), MacroFileState::read(file), {"0", "1", "3,0,2"});

    ASSERT_EQ(result.errors.size(), 1);
    EXPECT_TRUE(result.errors[0].startsWith("Error trying to remove 3,0,2\nPlister returned plister: "))
        << result.errors[0].toStdString();
    EXPECT_EQ(TestSandbox::readFile(file), before);
}

TEST_F(PlisterCommandsTest, SaveItemStoresContentAndNameExactlyAsTyped)
{
    const QString file = copyLatexSample();
    // Backslashes, double quotes, backticks, a tab, CR LF, dollar signs and a non-ASCII character
    // must all reach the file unchanged, with no shell-style escaping.
    const QString content = QStringLiteral("$\\sum_{i=1}^n$ \"x\" `y` \\\\\n\tnext ≤ line\r\n");
    const QString name = QStringLiteral("Sum \"n\" $");

    const EditResult result = edits.saveItem(FileRef(file), MacroFileState::read(file), "7,3", content, name);

    const Value changed = item(tree(file), {7, 3});
    EXPECT_EQ(text(changed, "content"), content);
    EXPECT_EQ(text(changed, "name"), name);
    EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join('\n').toStdString();
}

TEST_F(PlisterCommandsTest, SaveItemOnASubmenuWithoutContentKeyRenamesIt)
{
    const QString file = TestSandbox::writeFile(
        sandbox.macrosFolder() + QStringLiteral("/Macros_ConTeXt.plist"), TestSandbox::sparseMacros());
    // In the sparse macro file, item 2 is a submenu with no content key, as the asserts check.
    const Value before = item(tree(file), {2});
    ASSERT_EQ(before.find("content"), nullptr);
    ASSERT_NE(before.find("submenu"), nullptr);

    // Saving empty content with a new name renames the item and leaves its submenu exactly as it
    // was, with no error.
    const EditResult result = edits.saveItem(FileRef(file), MacroFileState::read(file), "2", "", "Colours");

    const Value changed = item(tree(file), {2});
    EXPECT_EQ(text(changed, "name"), QStringLiteral("Colours"));
    ASSERT_NE(changed.find("submenu"), nullptr);
    EXPECT_EQ(*changed.find("submenu"), *before.find("submenu"));
    EXPECT_TRUE(result.errors.isEmpty()) << result.errors.join('\n').toStdString();
}

TEST_F(PlisterCommandsTest, FailedContentCommandSkipsTheName)
{
    const QString file = copyLatexSample();
    const QByteArray before = TestSandbox::readFile(file);

    // Row 40 is beyond the top array, so setting the content fails.
    const EditResult result =
        edits.saveItem(FileRef(file), MacroFileState::read(file), "40", "new content", "new name");

    ASSERT_EQ(result.errors.size(), 1);
    EXPECT_TRUE(
        result.errors[0].startsWith("Error trying to change content of 40\nPlister returned plister: "))
        << result.errors[0].toStdString();
    // One run only: after the content command fails, the name command is never tried, and the file
    // keeps its bytes.
    EXPECT_EQ(plisterRuns(), 1);
    EXPECT_EQ(TestSandbox::readFile(file), before);
}

TEST_F(PlisterCommandsTest, MessagesQuoteTheRowPathAndTheWholeOutput)
{
    // Every run of the tool is scripted to exit with status 1 and print two lines.
    sandbox.runner.script(tool.path(), 1, "first line\nsecond line\n");

    QStringList errors =
        edits.saveItem(FileRef("/m.plist"), MacroFileState::read("/m.plist"), "12,3", "c", "n").errors;
    errors += edits.deleteItems(FileRef("/m.plist"), MacroFileState::read("/m.plist"), {"12,3"}).errors;

    // Each message gives the action and row path, then "Plister returned " and the full output,
    // then the line naming the file as unchanged.
    EXPECT_EQ(errors,
              (QStringList{"Error trying to change content of 12,3\nPlister returned first line\nsecond "
                           "line\nNothing was changed: /m.plist is as it was.",
                           "Error trying to remove 12,3\nPlister returned first line\nsecond line\n"
                           "Nothing was changed: /m.plist is as it was."}));
    // Two runs: save stopped after its failed content command, and delete ran one remove.
    ASSERT_EQ(plisterRuns(), 2);
    // Content is set before the name, and row path 12,3 becomes its tool path with /content
    // appended for the set.
    EXPECT_EQ(sandbox.runner.calls[0].args,
              (QStringList{"set", "string", "c", "/m.plist", "/submenu/12/submenu/3/content"}));
    EXPECT_EQ(sandbox.runner.calls[1].args, (QStringList{"remove", "/m.plist", "/submenu/12/submenu/3"}));
}

TEST_F(PlisterCommandsTest, FailedNameCommandTakesTheNewContentBack)
{
    const QString file = copyLatexSample();
    const QByteArray before = TestSandbox::readFile(file);
    // The real tool sets the content; the name command is refused.
    sandbox.runner.script(tool.path(), [](const ScriptedProcessRunner::Call& call) {
        if (call.args.last().endsWith("/name")) {
            ProcessRunner::Result refused;
            refused.started = true;
            refused.exitStatus = 1;
            refused.output = QStringLiteral("name refused\n");
            return refused;
        }
        QtProcessRunner real;
        return real.run(call.program, call.args);
    });

    const EditResult result =
        edits.saveItem(FileRef(file), MacroFileState::read(file), "6,2", "lost content", "lost name");

    // Only the name failure is reported, yet the bytes match the file from before: the content
    // already written has been taken back.
    EXPECT_EQ(result.errors, QStringList{"Error trying to change name of 6,2\nPlister returned name refused\n"
                                         "Nothing was changed: " +
                                         file + " is as it was."});
    EXPECT_EQ(TestSandbox::readFile(file), before);
}

} // namespace
