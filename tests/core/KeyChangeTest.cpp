/*
 * Tests KeyChange::between, which turns an item's old and new shortcut text into Keep, Set, Add or
 * Remove with the text to store. It also takes whether the item already has a "key" pair. The file
 * then tests EditOperations::saveItem, which applies such a change together with a new name and
 * content. The save cases run the real plister tool in a sandbox, read the batch input the sandbox
 * runner recorded, and read the written plist back.
 */
#include "editing/KeyChange.h"
#include "editing/EditOperations.h"
#include "editing/PlisterCommands.h"
#include "model/MacroFileState.h"

#include "support/PlistReference.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

namespace
{

using Kind = KeyChange::Kind;

// hasKey says whether the item holds a "key" pair at all, so an empty was means a blank pair when
// it is true and no pair when it is false; stored is the text to write, empty for Keep and Remove.
struct BetweenCase {
    const char* label;
    bool hasKey;
    const char* was;
    const char* now;
    Kind kind;
    const char* stored;
};

void PrintTo(const BetweenCase& c, std::ostream* os)
{
    *os << c.label;
}

class KeyChangeBetween : public ::testing::TestWithParam<BetweenCase>
{
};

// between compares meaning rather than bytes: "e+ShiftKey" against "E+ShiftKey" keeps, while
// "Q+Foo" against "Q" sets "Q"; an empty now removes an existing pair but adds nothing where none
// was.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyChangeBetween,
    ::testing::Values(BetweenCase{"SameText", true, "E+ShiftKey", "E+ShiftKey", Kind::Keep, ""},
                      BetweenCase{"SameMeaning", true, "e+ShiftKey", "E+ShiftKey", Kind::Keep, ""},
                      BetweenCase{"BlankPairStaysBlank", true, "", "", Kind::Keep, ""},
                      BetweenCase{"NoPairStaysEmpty", false, "", "", Kind::Keep, ""},
                      BetweenCase{"NewText", true, "E+ShiftKey", "T+ControlKey", Kind::Set, "T+ControlKey"},
                      BetweenCase{"BlankPairFilled", true, "", "B", Kind::Set, "B"},
                      BetweenCase{"MissingPairAdded", false, "", "B+OptionKey", Kind::Add, "B+OptionKey"},
                      BetweenCase{"Cleared", true, "E+ShiftKey", "", Kind::Remove, ""},
                      BetweenCase{"UnreadTextKept", true, "Q+Foo", "Q+Foo", Kind::Keep, ""},
                      BetweenCase{"UnreadTextReplaced", true, "Q+Foo", "Q", Kind::Set, "Q"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_P(KeyChangeBetween, KeepsSetsAddsOrRemoves)
{
    const BetweenCase& c = GetParam();
    const KeyChange change = KeyChange::between(c.hasKey, QString::fromUtf8(c.was), QString::fromUtf8(c.now));
    EXPECT_EQ(change.kind, c.kind);
    EXPECT_EQ(change.stored, QString::fromUtf8(c.stored));
}

// The keep cases pass a default-built KeyChange ({}), which must leave the pair untouched, so the
// name set stays the last command before the end.
struct SaveCase {
    const char* label;
    int item; // 0 holds "key" E+ShiftKey, 1 holds no pair
    KeyChange key;
    QStringList lastCommand; // after content and name; FILE and ITEM stand for the file and the item's path
    const char* keyAfter;    // nullptr: no pair
};

void PrintTo(const SaveCase& c, std::ostream* os)
{
    *os << c.label;
}

// Save with the real tool: name, content and the "key" change in one batch run.
class SaveItemKey : public ::testing::TestWithParam<SaveCase>
{
protected:
    TestSandbox sandbox;
    // Calls go through sandbox.runner, whose recorded inputs the test reads after the save.
    const PlisterTool tool{QStringLiteral(BRANWICK_PLISTER_TOOL), sandbox.runner};
    QString file = sandbox.macrosFolder() + QStringLiteral("/Macros_Test.plist");
};

INSTANTIATE_TEST_SUITE_P(
    Table, SaveItemKey,
    ::testing::Values(
        SaveCase{"SetsAnExistingPair",
                 0,
                 {Kind::Set, "T+ControlKey"},
                 {"set", "string", "T+ControlKey", "FILE", "ITEM/key"},
                 "T+ControlKey"},
        SaveCase{"AddsAMissingPair",
                 1,
                 {Kind::Add, "B+OptionKey"},
                 {"insert", "key", "string", "B+OptionKey", "FILE", "ITEM"},
                 "B+OptionKey"},
        SaveCase{"RemovesAClearedPair", 0, {Kind::Remove, {}}, {"remove", "FILE", "ITEM/key"}, nullptr},
        SaveCase{"KeepsAnUnchangedPair", 0, {}, {"set", "string", "N", "FILE", "ITEM/name"}, "E+ShiftKey"},
        SaveCase{"KeepsAMissingPairMissing", 1, {}, {"set", "string", "N", "FILE", "ITEM/name"}, nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_P(SaveItemKey, RunsOneBatchAndLeavesThePairAsAsked)
{
    const SaveCase& c = GetParam();
    // The root's submenu array holds two items: item 0 with content "a", key "E+ShiftKey" and name
    // "A", and item 1 with content "b" and name "B" but no key pair.
    TestSandbox::writeFile(
        file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
              "<key>name</key><string>ROOT</string><key>submenu</key><array>\n"
              "<dict><key>content</key><string>a</string><key>key</key><string>E+ShiftKey</string>"
              "<key>name</key><string>A</string></dict>\n"
              "<dict><key>content</key><string>b</string><key>name</key><string>B</string></dict>\n"
              "</array>\n</dict>\n</plist>\n");
    // The row text serves both as saveItem's item reference and in the expected path, "/submenu/0"
    // or "/submenu/1".
    const QString row = QString::number(c.item);
    const EditResult result = EditOperations(tool, sandbox.folders().temporary())
                                  .saveItem(FileRef(file), MacroFileState::read(file), row,
                                            QStringLiteral("C"), QStringLiteral("N"), c.key);
    ASSERT_TRUE(result.ok()) << result.errors.join('\n').toStdString();

    ASSERT_FALSE(sandbox.runner.calls.isEmpty());
    const QByteArray input = sandbox.runner.calls.last().input;
    // trimmed() drops the final newline so split leaves no empty last element and lines.last() is
    // the end command.
    const QList<QByteArray> lines = input.trimmed().split('\n');
    QStringList expected = c.lastCommand;
    // replaceInStrings works on substrings, so for item 0 "ITEM/key" becomes "/submenu/0/key".
    expected.replaceInStrings(QStringLiteral("FILE"), file);
    expected.replaceInStrings(QStringLiteral("ITEM"), QStringLiteral("/submenu/") + row);
    ASSERT_GE(lines.size(), 2) << input.toStdString();
    // The last line closes the batch; the one before it is the last command.
    EXPECT_EQ(lines.last(), QByteArrayLiteral("[\"end\"]"));
    // The expected line is encoded by PlisterCommands::batchInput itself, so the check is about
    // which command was sent, not how it is quoted.
    EXPECT_EQ(lines.at(lines.size() - 2), PlisterCommands::batchInput({expected}).trimmed())
        << input.toStdString();

    // Reading the file back shows the batch actually ran, not merely that it was composed.
    const auto root = PlistReference::read(file);
    ASSERT_TRUE(root);
    const PlistReference::Value& item = root->find(QStringLiteral("submenu"))->items.at(c.item);
    EXPECT_EQ(item.find(QStringLiteral("name"))->text, QStringLiteral("N"));
    EXPECT_EQ(item.find(QStringLiteral("content"))->text, QStringLiteral("C"));
    const PlistReference::Value* key = item.find(QStringLiteral("key"));
    if (c.keyAfter) {
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->text, QString::fromUtf8(c.keyAfter));
    } else {
        EXPECT_EQ(key, nullptr);
    }
}

} // namespace
