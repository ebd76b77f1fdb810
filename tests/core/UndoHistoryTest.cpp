/*
 * Tests an undo history that records file changes as steps and gives back each file's exact bytes
 * on undo and redo. A test writes a file through FileBytes inside a FileChange, whose begin and
 * finish bracket the write. It then hands the finished change to UndoHistory::record with a label;
 * the fixture's change helper does these steps in that order. The tests check undo and redo
 * labels, the step count, the bytes held and the fileChanged paths that watch gathers into
 * changed. Further cases drop steps by count and by byte budget, and record a single step larger
 * than the whole budget.
 */
#include "UndoHistoryTest.h"

#include "support/QtPrinters.h"

#include <QStringList>

#include <optional>

// Puts the given item XML inside an array under a content key; with empty items the array has no
// elements, which is the AllItemsRemoved case.
QByteArray UndoHistoryTest::macroFile(const QByteArray& items)
{
    return "<plist version=\"1.0\">\n<dict>\n<key>content</key>\n<array>\n" + items +
           "</array>\n</dict>\n</plist>\n";
}

QByteArray UndoHistoryTest::holding(const QByteArray& text)
{
    return macroFile("<string>" + text + "</string>\n");
}

// Builds count string items, one per line, reading item 0, item 1 and so on, except that the line
// whose index equals changed holds text. The default changed of -1 matches no index, so every line
// stays numbered. For example, numberedLines(3, 1, "new") gives item 0, new, item 2.
QByteArray UndoHistoryTest::numberedLines(int count, int changed, const QByteArray& text)
{
    QByteArray items;
    for (int line = 0; line < count; ++line)
        items += "<string>" + (line == changed ? text : "item " + QByteArray::number(line)) + "</string>\n";
    return macroFile(items);
}

// A dict item named Sections, used where a test needs some valid macro file and its content does
// not matter.
const QByteArray UndoHistoryTest::original =
    UndoHistoryTest::macroFile("<dict><key>name</key><string>Sections</string></dict>\n");

// The order is required: begin captures the state before the write, put writes or removes the
// file, finish captures the state after, and only then is the change recorded. An ASSERT failing
// here returns from this helper only, and the calling test goes on with a fatal failure noted.
void UndoHistoryTest::change(UndoHistory& history, const QString& path, const FileBytes::Bytes& bytes,
                             const QString& label)
{
    FileChange fileChange;
    ASSERT_TRUE(fileChange.begin(path));
    FileBytes::put(path, bytes);
    ASSERT_TRUE(fileChange.finish());
    const UndoHistory::Result recorded = history.record(fileChange, label);
    // Result converts to true on success; its message is printed when recording fails.
    ASSERT_TRUE(recorded) << recorded.message.toStdString();
}

void UndoHistoryTest::watch(UndoHistory& history)
{
    // No context object is given, so the connection lasts as long as history does; each history
    // here is local to a test and goes before the fixture does.
    QObject::connect(&history, &UndoHistory::fileChanged, [this](const QString& path) { changed << path; });
}

namespace
{

using Result = UndoHistory::Result;
using Bytes = FileBytes::Bytes;

// One edit for the parameterised test, where a std::nullopt before or after means the file is
// absent, as in the Created and Deleted cases.
struct StepCase {
    const char* name;
    Bytes before;
    Bytes after;
};

// gtest prints a StepCase in failure output through this, showing the case name rather than the
// bytes.
void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

class UndoHistorySteps : public UndoHistoryTest, public ::testing::WithParamInterface<StepCase>
{
};

TEST_P(UndoHistorySteps, UndoGivesTheExactBytesBeforeAndRedoTheExactBytesAfter)
{
    const StepCase& c = GetParam();
    FileBytes::put(path, c.before);
    // Setting owner read and write on an existing file lets the check after undo tell whether undo
    // restored the 0600 mode along with the bytes.
    if (c.before) {
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    UndoHistory history;
    watch(history);
    change(history, path, c.after, QStringLiteral("Move 3 items"));
    ASSERT_TRUE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.undoText(), QStringLiteral("Move 3 items"));
    EXPECT_EQ(history.undoPath(), path);

    const Result undone = history.undo();
    ASSERT_TRUE(undone) << undone.message.toStdString();
    // In the Created case before is std::nullopt, so the file is expected to be gone after undo.
    EXPECT_EQ(FileBytes::at(path), c.before);
    if (c.before) {
        EXPECT_EQ(FileBytes::mode(path), 0600u);
    }
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.redoText(), QStringLiteral("Move 3 items"));

    const Result redone = history.redo();
    ASSERT_TRUE(redone) << redone.message.toStdString();
    EXPECT_EQ(FileBytes::at(path), c.after);
    EXPECT_TRUE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    // Undo and redo each emit fileChanged once for path; recording emits none, since watch was
    // connected before change.
    EXPECT_EQ(changed, QStringList({path, path}));
}

// Edits at the start, in the middle and at the end of a file, and ones whose old and new bytes overlap,
// besides creating and deleting files.
INSTANTIATE_TEST_SUITE_P(
    UndoHistory, UndoHistorySteps,
    ::testing::Values(
        StepCase{"ChangedInTheMiddle", UndoHistoryTest::numberedLines(50),
                 UndoHistoryTest::numberedLines(50, 20, "new")},
        StepCase{"ChangedAtTheStart", UndoHistoryTest::numberedLines(50),
                 UndoHistoryTest::numberedLines(50, 0, "new")},
        StepCase{"ChangedAtTheEnd", UndoHistoryTest::numberedLines(50),
                 UndoHistoryTest::numberedLines(50, 49, "new")},
        StepCase{"Lengthened", UndoHistoryTest::holding("aaaa"), UndoHistoryTest::holding("aaaaaa")},
        StepCase{"Shortened", UndoHistoryTest::holding("abcabc"), UndoHistoryTest::holding("abc")},
        StepCase{"RepeatedTail", UndoHistoryTest::holding("xyzxyz"), UndoHistoryTest::holding("xyz")},
        StepCase{"Replaced", UndoHistoryTest::holding("old"), UndoHistoryTest::holding("brand new")},
        StepCase{"AllItemsRemoved", UndoHistoryTest::original, UndoHistoryTest::macroFile({})},
        StepCase{"Created", std::nullopt, UndoHistoryTest::original},
        StepCase{"Deleted", UndoHistoryTest::original, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndoHistoryTest, StepsOnTwoFilesAreUndoneInReverseOrderEachOnItsOwnFile)
{
    FileBytes::put(path, holding("latex 0"));
    FileBytes::put(otherPath, holding("context 0"));
    UndoHistory history;
    watch(history);
    change(history, path, holding("latex 1"), QStringLiteral("Move 3 items"));
    change(history, otherPath, holding("context 1"), QStringLiteral("Delete “Sections”"));
    change(history, path, holding("latex 2"), QStringLiteral("Revert"));

    // Each row gives the undo label shown before an undo and both files' bytes after it. For
    // example, undoing Revert puts path back to latex 1 while otherPath still holds context 1.
    const struct {
        QString label;
        QByteArray latex;
        QByteArray context;
    } expected[] = {{QStringLiteral("Revert"), holding("latex 1"), holding("context 1")},
                    {QStringLiteral("Delete “Sections”"), holding("latex 1"), holding("context 0")},
                    {QStringLiteral("Move 3 items"), holding("latex 0"), holding("context 0")}};
    for (const auto& step : expected) {
        EXPECT_EQ(history.undoText(), step.label);
        const Result undone = history.undo();
        ASSERT_TRUE(undone) << undone.message.toStdString();
        EXPECT_EQ(FileBytes::at(path), step.latex) << step.label.toStdString();
        EXPECT_EQ(FileBytes::at(otherPath), step.context) << step.label.toStdString();
    }
    EXPECT_FALSE(history.canUndo());
    // With no step left, undo returns a failing Result.
    EXPECT_FALSE(history.undo());
    // The emitted paths follow undo order, newest step first.
    EXPECT_EQ(changed, QStringList({path, otherPath, path}));
}

TEST_F(UndoHistoryTest, RecordingAfterAnUndoForgetsTheUndoneSteps)
{
    FileBytes::put(path, holding("0"));
    UndoHistory history;
    change(history, path, holding("1"), QStringLiteral("first"));
    change(history, path, holding("2"), QStringLiteral("second"));
    ASSERT_TRUE(history.undo());
    // Recording here drops the undone second step, leaving first and third, a count of 2.
    change(history, path, holding("3"), QStringLiteral("third"));

    EXPECT_EQ(history.count(), 2);
    EXPECT_FALSE(history.canRedo());
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(FileBytes::at(path), holding("1"));
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(FileBytes::at(path), holding("0"));
}

// begin and finish see the same bytes, so record still succeeds (change asserts that) yet adds no
// step.
TEST_F(UndoHistoryTest, AChangeThatLeftTheFileAsItWasAddsNoStep)
{
    FileBytes::put(path, original);
    UndoHistory history;
    change(history, path, original, QStringLiteral("Revert"));
    EXPECT_EQ(history.count(), 0);
    EXPECT_FALSE(history.canUndo());
}

TEST_F(UndoHistoryTest, AnUnfinishedChangeIsNotRecorded)
{
    FileBytes::put(path, original);
    FileChange unfinished;
    ASSERT_TRUE(unfinished.begin(path));
    UndoHistory history;
    // finish was never called, so record refuses the change.
    EXPECT_FALSE(history.record(unfinished, QStringLiteral("Revert")));
    EXPECT_EQ(history.count(), 0);
}

TEST_F(UndoHistoryTest, OnlyTheNewestHundredStepsAreKept)
{
    FileBytes::put(path, numberedLines(20));
    UndoHistory history;
    // Step n changes line n % 20 to "step n" in an otherwise numbered file, so consecutive steps
    // always differ and none is a no-op.
    for (int step = 1; step <= 101; ++step)
        change(history, path, numberedLines(20, step % 20, "step " + QByteArray::number(step)),
               QStringLiteral("step %1").arg(step));
    // The default history keeps at most 100 steps, so step 1, the oldest, is gone.
    EXPECT_EQ(history.count(), 100);

    // Undoing from step 101 down to step 2 takes 100 undos. The file is then left as step 1 wrote
    // it, because step 1's own undo was dropped.
    for (int step = 101; step >= 2; --step) {
        ASSERT_EQ(history.undoText(), QStringLiteral("step %1").arg(step));
        ASSERT_TRUE(history.undo());
    }
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(FileBytes::at(path), numberedLines(20, 1, "step 1"));
}

TEST_F(UndoHistoryTest, OverTheByteBudgetTheOldestStepsGo)
{
    // Each step replaces the whole 400-byte file by another: 800 bytes held per step.
    const auto filled = [](char c) { return holding(QByteArray(400, c)); };
    FileBytes::put(path, filled('a'));
    // The second argument is the byte budget: two 800-byte steps hold 1600, which fits, while a
    // third would make 2400, over 2000, so the oldest goes.
    UndoHistory history(100, 2000);
    QStringList announced;
    // Collects every undoTextChanged value so the label announced after the oldest step was
    // dropped can be checked.
    QObject::connect(&history, &UndoHistory::undoTextChanged,
                     [&](const QString& text) { announced << text; });
    change(history, path, filled('b'), QStringLiteral("to b"));
    change(history, path, filled('c'), QStringLiteral("to c"));
    EXPECT_EQ(history.count(), 2);
    change(history, path, filled('d'), QStringLiteral("to d"));

    EXPECT_EQ(history.count(), 2);
    EXPECT_EQ(history.bytesHeld(), 1600);
    EXPECT_EQ(announced.last(), QStringLiteral("to d"));
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(FileBytes::at(path), filled('c'));
    ASSERT_TRUE(history.undo());
    // The second undo stops at b rather than a, because the step from a to b was dropped.
    EXPECT_EQ(FileBytes::at(path), filled('b'));
    EXPECT_FALSE(history.canUndo());
    ASSERT_TRUE(history.redo());
    // Both remaining steps redo, ending at d.
    ASSERT_TRUE(history.redo());
    EXPECT_EQ(FileBytes::at(path), filled('d'));
}

// A budget equal to the bytes held is not exceeded: 800 keeps one 800-byte step, and 1600 keeps
// two.
TEST_F(UndoHistoryTest, StepsThatFillTheBudgetExactlyAreAllKept)
{
    const auto filled = [](char c) { return holding(QByteArray(400, c)); };
    FileBytes::put(path, filled('a'));
    UndoHistory one(100, 800);
    change(one, path, filled('b'), QStringLiteral("to b"));
    EXPECT_EQ(one.count(), 1);
    UndoHistory two(100, 1600);
    change(two, path, filled('c'), QStringLiteral("to c"));
    change(two, path, filled('d'), QStringLiteral("to d"));
    EXPECT_EQ(two.count(), 2);
    EXPECT_EQ(two.bytesHeld(), 1600);
}

TEST_F(UndoHistoryTest, AStepLargerThanTheWholeBudgetIsNotKeptNorAreTheStepsItCutsOff)
{
    FileBytes::put(path, holding(QByteArray(400, 'a')));
    FileBytes::put(otherPath, holding(QByteArray(10, 'x')));
    UndoHistory history(100, 2000);
    change(history, otherPath, holding(QByteArray(10, 'y')), QStringLiteral("other below"));
    change(history, path, holding(QByteArray(500, 'b')), QStringLiteral("small"));
    change(history, otherPath, holding(QByteArray(10, 'z')), QStringLiteral("other above"));
    // Undoing other above leaves it as the only redo step.
    ASSERT_TRUE(history.undo());
    ASSERT_TRUE(history.canRedo());
    FileChange large;
    ASSERT_TRUE(large.begin(path));
    FileBytes::put(path, holding(QByteArray(2000, 'c')));
    ASSERT_TRUE(large.finish());

    // The large step's before and after bytes alone exceed the 2000-byte budget, so recording
    // fails with a message naming the file.
    const Result recorded = history.record(large, QStringLiteral("large"));
    EXPECT_FALSE(recorded);
    EXPECT_TRUE(recorded.message.contains(path)) << recorded.message.toStdString();
    // "small" no longer fits the file, and "other below" lies beneath it; the undone step is gone too.
    EXPECT_EQ(history.count(), 0);
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    // The failed record does not roll back the write: the file keeps the 2000 c bytes.
    EXPECT_EQ(FileBytes::at(path), holding(QByteArray(2000, 'c')));
}

// Unlike the case above, nothing is undone, and other above, on the other file, sits above small.
TEST_F(UndoHistoryTest, AStepLargerThanTheBudgetKeepsTheStepsAboveTheFilesLast)
{
    FileBytes::put(path, holding(QByteArray(400, 'a')));
    FileBytes::put(otherPath, holding(QByteArray(10, 'x')));
    UndoHistory history(100, 2000);
    change(history, path, holding(QByteArray(500, 'b')), QStringLiteral("small"));
    change(history, otherPath, holding(QByteArray(10, 'y')), QStringLiteral("other above"));
    FileChange large;
    ASSERT_TRUE(large.begin(path));
    FileBytes::put(path, holding(QByteArray(2000, 'c')));
    ASSERT_TRUE(large.finish());

    EXPECT_FALSE(history.record(large, QStringLiteral("large")));
    // Only other above survives; small, the step on path that the large write left behind, is
    // dropped.
    EXPECT_EQ(history.count(), 1);
    EXPECT_EQ(history.undoText(), QStringLiteral("other above"));
    ASSERT_TRUE(history.undo());
    // The surviving step still undoes other above on otherPath.
    EXPECT_EQ(FileBytes::at(otherPath), holding(QByteArray(10, 'x')));
}

TEST_F(UndoHistoryTest, SmallEditsOfALargeFileHoldOnlyTheChangedBytes)
{
    const QByteArray start = numberedLines(100000); // about 2 MB
    FileBytes::put(path, start);
    UndoHistory history;
    QByteArray bytes = start;
    for (int step = 0; step < 10; ++step) {
        // Items 7, 9007, up to 81007 are spread through the file; the closing tag keeps the match
        // exact, so item 7 does not also match item 70.
        const QByteArray item = "<string>item " + QByteArray::number(9000 * step + 7) + "</string>";
        ASSERT_TRUE(bytes.contains(item));
        bytes.replace(item, "<string>edited " + QByteArray::number(step) + "</string>");
        change(history, path, bytes, QStringLiteral("edit"));
    }
    // 10 steps × 2 sides × 32 bytes is 640, far below a copy of the file, so each step holds only
    // the changed region.
    EXPECT_LT(history.bytesHeld(), 10 * 2 * 32);
    for (int step = 0; step < 10; ++step)
        ASSERT_TRUE(history.undo());
    // All ten undos together restore the start bytes exactly.
    EXPECT_EQ(FileBytes::at(path), start);
}

TEST_F(UndoHistoryTest, ClearingForgetsEveryStepAndSaysSo)
{
    FileBytes::put(path, original);
    UndoHistory history;
    bool canUndo = false;
    // canUndoChanged reports true after the recording and false after clear.
    QObject::connect(&history, &UndoHistory::canUndoChanged, [&](bool value) { canUndo = value; });
    change(history, path, holding("changed"), QStringLiteral("Revert"));
    EXPECT_TRUE(canUndo);
    history.clear();
    EXPECT_FALSE(canUndo);
    EXPECT_EQ(history.count(), 0);
    EXPECT_EQ(history.bytesHeld(), 0);
}

} // namespace
