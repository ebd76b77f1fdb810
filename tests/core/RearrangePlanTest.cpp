/*
 * Checks the browser's rearrange planner. The planner turns selected visible rows and a drop gap
 * into copy and delete commands for an external plist tool, and these tests run those commands on
 * real files. Trees are built in memory as PlistReference values, written as XML plists and
 * flattened into visible rows. expectedAfterDrop works out the resulting tree on its own, and
 * checkDrop ties planner, tool and model together, comparing files after putting dict keys in
 * order. Table tests pin exact commands, destinations, drop indicators and refusals, and random
 * tests compare planner and model over many generated drops.
 */
#include "browser/RearrangePlan.h"

#include "platform/QtProcessRunner.h"
#include "support/PlistReference.h"
#include "support/TestSandbox.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>

namespace
{

using Value = PlistReference::Value;
using Path = QList<int>;

// ---- Macro trees built in memory and written as plist files ----

Value stringValue(const QString& text)
{
    // Only the text is set. xmlOf writes any value that is neither array nor dict as a string.
    Value value;
    value.text = text;
    return value;
}

Value macro(const QString& name)
{
    Value dict;
    dict.type = PlistReference::Type::Dict;
    // The content is derived from the name, so unique names also give unique contents.
    dict.pairs = {{"name", stringValue(name)}, {"content", stringValue("content of " + name)}};
    return dict;
}

Value submenu(const QString& name, const QList<Value>& items = {})
{
    Value array;
    array.type = PlistReference::Type::Array;
    array.items = items;
    Value dict;
    dict.type = PlistReference::Type::Dict;
    // Even an empty item list makes a folder, because appendRows tests only whether the submenu
    // key exists.
    dict.pairs = {{"name", stringValue(name)}, {"submenu", array}};
    return dict;
}

Value* submenuOf(Value& dict)
{
    // Returns the dict's submenu array, or nullptr for a dict without one, such as a macro.
    for (auto& pair : dict.pairs) {
        if (pair.first == QLatin1String("submenu"))
            return &pair.second;
    }
    return nullptr;
}

// The item at path; the root dict for the empty path.
Value& itemAt(Value& root, const Path& path)
{
    // Each step must pass through a dict that has a submenu. Path 1,0 takes item 1 of the root's
    // submenu, then item 0 of that item's submenu.
    Value* value = &root;
    for (int index : path)
        value = &submenuOf(*value)->items[index];
    return *value;
}

QByteArray xmlOf(const Value& value)
{
    // Recursive. Dict pairs are written in their stored order, so the file's key order follows the
    // tree in memory.
    if (value.type == PlistReference::Type::Array) {
        QByteArray xml = "<array>\n";
        for (const Value& item : value.items)
            xml += xmlOf(item);
        return xml + "</array>\n";
    }
    if (value.type == PlistReference::Type::Dict) {
        QByteArray xml = "<dict>\n";
        for (const auto& [key, pairValue] : value.pairs)
            xml += "<key>" + key.toUtf8() + "</key>\n" + xmlOf(pairValue);
        return xml + "</dict>\n";
    }
    return "<string>" + value.text.toUtf8() + "</string>\n";
}

QString writePlist(const QString& path, const Value& root)
{
    // Wraps the tree in the plist prologue and root element. Callers use the returned string as
    // the file's path.
    return TestSandbox::writeFile(
        path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n" +
                  xmlOf(root) + "</plist>\n");
}

Value rootWith(const QList<Value>& items)
{
    // The root is a submenu dict itself, so the empty path names it and top-level rows are the
    // items of its submenu.
    Value root = submenu("ROOT", items);
    return root;
}

// The value with every dict's pairs in key order: plister may write a dict's pairs in another order.
Value normalized(Value value)
{
    // The stable sort keeps pairs with equal keys in their relative order. Array items are not
    // sorted, since their order is exactly what the tests compare.
    std::stable_sort(value.pairs.begin(), value.pairs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& pair : value.pairs)
        pair.second = normalized(pair.second);
    for (Value& item : value.items)
        item = normalized(item);
    return value;
}

// A folder for the files of one test, in memory when the system offers one: plister syncs every file it
// writes, which on a disk costs more than running it.
std::unique_ptr<QTemporaryDir> scratchFolder()
{
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    if (memory.isDir() && memory.isWritable())
        return std::make_unique<QTemporaryDir>(memory.filePath() +
                                               QStringLiteral("/branwick-rearrange-XXXXXX"));
    // Falls back to the system's default temporary folder when the memory folder is missing or
    // cannot be written.
    return std::make_unique<QTemporaryDir>();
}

void collectNames(const Value& dict, QStringList& names)
{
    if (const Value* items = dict.find("submenu")) {
        for (const Value& item : items->items) {
            // Depth first: each item's name comes before its children's names. An item without a
            // name adds an empty string, so it is still counted.
            names.append(item.find("name") ? item.find("name")->text : QString());
            collectNames(item, names);
        }
    }
}

QStringList sortedNames(const Value& root)
{
    QStringList names;
    collectNames(root, names);
    // Sorting makes the list independent of arrangement, so two trees compare equal here exactly
    // when the same names appear equally often.
    names.sort();
    return names;
}

// ---- Visible rows ----

struct VisibleRow {
    // Indices into successive submenus from the root; for example 2,0 is item 0 of top-level item
    // 2.
    Path path;
    bool folder = false;
    // Only a folder can be open, and only an open folder's children appear as rows after it.
    bool open = false;
    bool selected = false;
};

QString text(const Path& path)
{
    QStringList numbers;
    for (int index : path)
        numbers.append(QString::number(index));
    // Path 1,0 gives "1,0"; the empty path gives an empty string, which is how the top level
    // appears as a destination folder.
    return numbers.join(',');
}

bool startsWith(const Path& path, const Path& prefix)
{
    // True for the path itself and for any ancestor; the empty prefix matches every path.
    return prefix.size() <= path.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

// The rows a browser shows, depth first, with the submenus that isOpen chooses open.
void appendRows(const Value& dict, const Path& path, const std::function<bool(const Path&)>& isOpen,
                QList<VisibleRow>& rows)
{
    // The dict must have a submenu key, since items is dereferenced. isOpen is asked only about
    // folders, in list order, so the random tests draw only for those.
    const Value* items = dict.find("submenu");
    for (int i = 0; i < items->items.size(); ++i) {
        const Value& item = items->items[i];
        VisibleRow row;
        row.path = path + Path{i};
        row.folder = item.find("submenu") != nullptr;
        row.open = row.folder && isOpen(row.path);
        rows.append(row);
        if (row.open)
            appendRows(item, row.path, isOpen, rows);
    }
}

QList<RearrangePlan::Row> planRows(const QList<VisibleRow>& rows)
{
    QList<RearrangePlan::Row> planned;
    for (const VisibleRow& row : rows)
        planned.append({text(row.path), row.folder, row.open, row.selected});
    return planned;
}

// Rows written as "1,0O*": the row path, then F for a closed or O for an open folder, * when selected.
QList<VisibleRow> parseRows(const QStringList& tokens)
{
    QList<VisibleRow> rows;
    for (const QString& token : tokens) {
        VisibleRow row;
        int end = 0;
        // Leading digits and commas form the path and the rest are flags, so "1,0O*" gives path
        // 1,0, an open folder, selected.
        while (end < token.size() && (token[end].isDigit() || token[end] == ','))
            ++end;
        for (const QString& number : token.left(end).split(','))
            row.path.append(number.toInt());
        const QString flags = token.mid(end);
        // O implies a folder as well, so F is needed only for closed folders.
        row.folder = flags.contains('F') || flags.contains('O');
        row.open = flags.contains('O');
        row.selected = flags.contains('*');
        rows.append(row);
    }
    return rows;
}

QString describe(const QList<VisibleRow>& rows, int gap)
{
    QStringList tokens;
    for (const VisibleRow& row : rows)
        tokens.append(text(row.path) + (row.open ? "O" : row.folder ? "F" : "") + (row.selected ? "*" : ""));
    return QStringLiteral("rows %1, gap %2").arg(tokens.join(' ')).arg(gap);
}

// The tree whose visible rows are rows; a closed folder holds two items of its own.
Value treeOf(const QList<VisibleRow>& rows)
{
    // Rows must be depth-first, with each parent listed and open before its children. Each item is
    // appended to its parent, so its place among the siblings follows from order and the path's
    // last index is not read. A closed folder gets two hidden macros, so moving it carries content
    // the rows do not show.
    Value root = rootWith({});
    for (const VisibleRow& row : rows) {
        const QString name = "item " + text(row.path);
        const Value item =
            row.folder ? submenu(name, row.open ? QList<Value>{}
                                                : QList<Value>{macro(name + " a"), macro(name + " b")})
                       : macro(name);
        // Dropping the last index gives the parent; for a top-level row that is the empty path,
        // the root.
        submenuOf(itemAt(root, row.path.mid(0, row.path.size() - 1)))->items.append(item);
    }
    return root;
}

// ---- The expected arrangement, worked out on the tree itself ----

struct Expectation {
    Value root;
    // Starts with the receiving folder's remaining items, then the moved block inserted at its
    // index.
    QStringList destinationOrder; // by row paths before the move
    // Counts only rows that move on their own; rows inside a moved selected submenu are not
    // counted.
    int moved = 0;
    int groups = 0; // how many of the four groups hold rows
};

// The tree after dropping the selected rows into the gap above list row gap, or nullopt when the drop
// must be refused. The moved rows follow the row above the gap, or the first selected row itself when
// the gap lies directly above it; they enter an open submenu as its first items and otherwise follow
// that row at its level, as: rows of other submenus above the gap, rows of the receiving submenu above
// it, rows of the receiving submenu below it, rows of other submenus below it.
std::optional<Expectation> expectedAfterDrop(const Value& root, const QList<VisibleRow>& rows, int gap)
{
    const auto first =
        std::find_if(rows.begin(), rows.end(), [](const VisibleRow& row) { return row.selected; });
    // Refused when nothing is selected or the gap lies outside 0 to rows.size().
    if (first == rows.end() || gap < 0 || gap > rows.size())
        return std::nullopt;
    const int firstSelected = static_cast<int>(first - rows.begin());
    // A gap right above the first selected row counts as after that row. With rows 0,1*,2 and gap
    // 1, after is 1, so the row goes back to position 2 and the order stays 0,1,2.
    const int after = gap == firstSelected ? firstSelected : gap - 1;
    Path folder;
    int position = 0;
    // after is -1 only for gap 0 with an unselected first row; the folder then stays the top level
    // at position 0.
    if (after >= 0) {
        const VisibleRow& row = rows[after];
        // An open row takes the moved rows as its first items. Any other row, including a closed
        // folder, is followed at its own level.
        folder = row.open ? row.path : row.path.mid(0, row.path.size() - 1);
        position = row.open ? 0 : row.path.last() + 1;
    }

    QList<int> moved;
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows[i].selected)
            continue;
        // Refused when the receiving folder is a selected row or lies inside one. For example,
        // with open row 1 selected and gap 2, after is 1 and the folder is 1 itself.
        if (startsWith(folder, rows[i].path))
            return std::nullopt;
        // A selected row below a selected ancestor is not moved on its own, because it travels
        // inside the ancestor.
        const bool inner = std::any_of(rows.begin(), rows.end(), [&](const VisibleRow& other) {
            return other.selected && other.path.size() < rows[i].path.size() &&
                   startsWith(rows[i].path, other.path);
        });
        if (!inner)
            moved.append(i);
    }

    QList<int> otherAbove, sameAbove, sameBelow, otherBelow;
    for (int i : moved) {
        const bool same = rows[i].path.mid(0, rows[i].path.size() - 1) == folder;
        // The row directly below the gap (i == after + 1) counts as above, so a row dropped right
        // above itself stays ahead of rows below.
        const bool above = i <= after + 1;
        (same ? (above ? sameAbove : sameBelow) : (above ? otherAbove : otherBelow)).append(i);
    }
    // With rows 0*,1O,1,0*,2,3*,4O,4,0*,5* and gap 4, after is 3 and the folder is the top level
    // at 3. The block is then 1,0 | 0, 3 | 5 | 4,0.
    const QList<int> block = otherAbove + sameAbove + sameBelow + otherBelow;

    Expectation expected;
    expected.root = root;
    expected.moved = static_cast<int>(moved.size());
    // The number of non-empty groups, from 0 to 4; the random test counts drops where it exceeds
    // 1.
    for (const QList<int>* group : {&otherAbove, &sameAbove, &sameBelow, &otherBelow})
        expected.groups += group->isEmpty() ? 0 : 1;
    QList<Value> blockItems;
    QStringList blockPaths;
    for (int i : block) {
        blockItems.append(itemAt(expected.root, rows[i].path));
        blockPaths.append(text(rows[i].path));
    }
    // Only rows that move on their own are matched. Inner rows leave with their ancestor and shift
    // no indices themselves.
    const auto isMoved = [&](const Path& path) {
        return std::any_of(moved.begin(), moved.end(), [&](int i) { return rows[i].path == path; });
    };

    // The folder's own path and the block's index once the moved items are gone.
    Path folderAfter = folder;
    // Each moved sibling ahead of the folder's ancestor at a level lowers that level's index by
    // one. For example, folder 2,1 with top-level row 0 moved becomes 1,1.
    for (int level = 0; level < folder.size(); ++level) {
        for (int k = 0; k < folder[level]; ++k)
            folderAfter[level] -= isMoved(folder.mid(0, level) + Path{k}) ? 1 : 0;
    }
    const int folderSize = static_cast<int>(submenuOf(itemAt(expected.root, folder))->items.size());
    int index = 0;
    // index counts the folder's remaining items before position. For rows 0,1,2*,3 and gap 1,
    // position is 1 and only item 0 counts, so index is 1 and the order becomes 0,2,1,3.
    for (int k = 0; k < folderSize; ++k) {
        if (isMoved(folder + Path{k}))
            continue;
        index += k < position ? 1 : 0;
        expected.destinationOrder.append(text(folder + Path{k}));
    }
    // Block paths are inserted as one run at index, in group order.
    for (int k = 0; k < blockPaths.size(); ++k)
        expected.destinationOrder.insert(index + k, blockPaths[k]);

    // Removing from the bottom of the list up keeps the paths of the rows above valid.
    for (auto i = moved.rbegin(); i != moved.rend(); ++i) {
        const Path& path = rows[*i].path;
        submenuOf(itemAt(expected.root, path.mid(0, path.size() - 1)))->items.removeAt(path.last());
    }
    // Insertion uses the folder's path after the removals, since the old path may now point to
    // another item.
    QList<Value>& target = submenuOf(itemAt(expected.root, folderAfter))->items;
    for (int k = 0; k < blockItems.size(); ++k)
        target.insert(index + k, blockItems[k]);
    return expected;
}

// ---- Running plans ----

// Runs each command as one plister process; the first that fails or prints anything ends the run.
QString runCommands(const QList<QStringList>& commands)
{
    QtProcessRunner runner;
    // Each command runs as a separate process, in plan order. An empty result means every command
    // succeeded silently; otherwise the result names the first failing command and its output.
    for (const QStringList& command : commands) {
        const ProcessRunner::Result result = runner.run(QStringLiteral(BRANWICK_PLISTER_TOOL), command);
        if (!result.ok() || !result.output.isEmpty())
            return command.join(' ') + " -> " + result.output;
    }
    return {};
}

// Plans the drop on file, which holds root, runs the plan with plister and compares the file with the
// expected arrangement.
void checkDrop(const QString& file, const Value& root, const QList<VisibleRow>& rows, int gap)
{
    SCOPED_TRACE(describe(rows, gap).toStdString());
    const QByteArray before = TestSandbox::readFile(file);
    // The plan is composed from the rows and the file name alone, before the model runs and before
    // any command touches the file.
    const RearrangePlan plan = RearrangePlan::compose(planRows(rows), file, gap);
    const std::optional<Expectation> expected = expectedAfterDrop(root, rows, gap);
    // Planner and model must agree on refusal before anything else is compared.
    ASSERT_EQ(plan.isRefused(), !expected.has_value()) << plan.refusal().toStdString();

    const QString failure = runCommands(plan.commands());
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    // A refused plan must have no commands and must leave the file byte for byte unchanged.
    if (!expected) {
        EXPECT_TRUE(plan.commands().isEmpty());
        EXPECT_EQ(TestSandbox::readFile(file), before);
        return;
    }
    // One copy and one delete for each item that moves on its own; inner rows add none.
    EXPECT_EQ(plan.commands().size(), 2 * expected->moved);
    EXPECT_EQ(plan.resultingOrder(), expected->destinationOrder);

    const std::optional<Value> after = PlistReference::read(file);
    ASSERT_TRUE(after.has_value());
    // The name check runs first, so a lost or doubled item gets a plainer message than a
    // whole-tree mismatch.
    EXPECT_EQ(sortedNames(*after), sortedNames(root)) << "an item was lost or doubled";
    // Both trees are normalized because the tool may write dict pairs in another key order.
    const Value found = normalized(*after);
    const Value wanted = normalized(expected->root);
    EXPECT_TRUE(found == wanted) << "file:\n"
                                 << PlistReference::dump(found).toStdString() << "expected:\n"
                                 << PlistReference::dump(wanted).toStdString();
}

// ---- The planner on hand-made drops ----

struct PlannedDrop {
    const char* name;
    QStringList rows;
    // Index of the visible row below the gap; rows.size() means below the last row.
    int gap;
    QString folder; // the destination folder's row path, or "refused"
    // Index in the destination folder at which the moved block begins.
    int position;
    QStringList commands; // "copy SOURCE INDEX CONTAINER" or "delete PATH"
    QStringList order;    // the destination folder afterwards, by row paths before the move
};

// Sentinel for the folder column of a case the planner must refuse.
const QString refused = QStringLiteral("refused");

// Lets gtest name a failing case by its name field.
void PrintTo(const PlannedDrop& drop, std::ostream* out)
{
    *out << drop.name;
}

// Delete paths name the original after the copy has shifted it. In UpWithinTheTopLevel, item 2 is
// copied to index 1, so the original moves down and the delete names /submenu/3.
const QList<PlannedDrop> plannedDrops = {
    {"DownWithinTheTopLevel",
     {"0", "1*", "2", "3"},
     3,
     "",
     3,
     {"copy /submenu/1 3 /submenu/", "delete /submenu/1"},
     {"0", "2", "1", "3"}},
    {"UpWithinTheTopLevel",
     {"0", "1", "2*", "3"},
     1,
     "",
     1,
     {"copy /submenu/2 1 /submenu/", "delete /submenu/3"},
     {"0", "2", "1", "3"}},
    {"IntoAnOpenSubmenuBelowItsRow",
     {"0O", "0,0", "0,1", "1", "2", "3*"},
     1,
     "0",
     0,
     {"copy /submenu/3 0 /submenu/0/submenu/", "delete /submenu/3"},
     {"3", "0,0", "0,1"}},
    {"BackIntoTheGapAboveItself",
     {"0", "1*", "2"},
     1,
     "",
     2,
     {"copy /submenu/1 2 /submenu/", "delete /submenu/1"},
     {"0", "1", "2"}},
    {"BackIntoTheGapBelowItself",
     {"0", "1*", "2"},
     2,
     "",
     2,
     {"copy /submenu/1 2 /submenu/", "delete /submenu/1"},
     {"0", "1", "2"}},
    {"BelowTheLastChildOfAnOpenSubmenu",
     {"0O", "0,0", "0,1", "1", "2*"},
     3,
     "0",
     2,
     {"copy /submenu/2 2 /submenu/0/submenu/", "delete /submenu/2"},
     {"0,0", "0,1", "2"}},
    {"RightBelowAClosedSubmenu",
     {"0", "1F", "2", "3*"},
     2,
     "",
     2,
     {"copy /submenu/3 2 /submenu/", "delete /submenu/4"},
     {"0", "1", "3", "2"}},
    {"AboveTheFirstRowKeepsTheOrderOfSeveralRows",
     {"0", "1", "2*", "3*"},
     0,
     "",
     0,
     {"copy /submenu/3 0 /submenu/", "delete /submenu/4", "copy /submenu/3 0 /submenu/", "delete /submenu/4"},
     {"2", "3", "0", "1"}},
    {"OpenSubmenuWithItsSelectedChildMovesOnce",
     {"0", "1O*", "1,0*", "1,1", "2", "3"},
     6,
     "",
     4,
     {"copy /submenu/1 4 /submenu/", "delete /submenu/1"},
     {"0", "2", "3", "1"}},
    {"FolderOneAndItemTenBothMove",
     {"0", "1F*", "2", "3", "4", "5", "6", "7", "8", "9", "10*", "11"},
     12,
     "",
     12,
     {"copy /submenu/10 12 /submenu/", "delete /submenu/10", "copy /submenu/1 11 /submenu/",
      "delete /submenu/1"},
     {"0", "2", "3", "4", "5", "6", "7", "8", "9", "11", "1", "10"}},
    {"OutOfASubmenuToTheTopLevel",
     {"0O", "0,0*", "0,1", "1"},
     4,
     "",
     2,
     {"copy /submenu/0/submenu/0 2 /submenu/", "delete /submenu/0/submenu/0"},
     {"0", "1", "0,0"}},
    {"OtherRowAboveBehindAMovedSameFolderRow",
     {"0*", "1", "2O", "2,0", "2,1*", "3"},
     6,
     "",
     4,
     {"copy /submenu/0 4 /submenu/", "delete /submenu/0", "copy /submenu/1/submenu/1 3 /submenu/",
      "delete /submenu/1/submenu/1"},
     {"1", "2", "3", "2,1", "0"}},
    {"OtherRowBelowBehindASameFolderRowBelow",
     {"0", "1", "2O", "2,0*", "3*"},
     0,
     "",
     0,
     {"copy /submenu/3 0 /submenu/", "delete /submenu/4", "copy /submenu/3/submenu/0 1 /submenu/",
      "delete /submenu/4/submenu/0"},
     {"3", "2,0", "0", "1", "2"}},
    {"OtherRowsBelowFollowTheirOwnCopies",
     {"0", "1", "2*", "3O", "3,0*", "3,1*", "4"},
     1,
     "",
     1,
     {"copy /submenu/2 1 /submenu/", "delete /submenu/3", "copy /submenu/3/submenu/1 2 /submenu/",
      "delete /submenu/4/submenu/1", "copy /submenu/4/submenu/0 2 /submenu/", "delete /submenu/5/submenu/0"},
     {"0", "2", "3,0", "3,1", "1", "3", "4"}},
    {"RowRightBelowTheGapCountsAsAbove",
     {"0", "1*", "2", "3*", "4", "5*"},
     3,
     "",
     3,
     {"copy /submenu/5 3 /submenu/", "delete /submenu/6", "copy /submenu/4 3 /submenu/", "delete /submenu/5",
      "copy /submenu/1 3 /submenu/", "delete /submenu/1"},
     {"0", "2", "1", "3", "5", "4"}},
    {"OpenSubmenuJustBelowItsOwnRow", {"0", "1O*", "1,0", "1,1", "2"}, 2, refused, 0, {}, {}},
    {"OpenSubmenuBetweenItsOwnChildren", {"0", "1O*", "1,0", "1,1", "2"}, 3, refused, 0, {}, {}},
    {"OpenSubmenuIntoTheGapAboveItsOwnRow", {"0", "1O*", "1,0", "1,1", "2"}, 1, refused, 0, {}, {}},
    {"IntoASubmenuInsideAMovedOne", {"0O*", "0,0O", "0,0,0", "1"}, 3, refused, 0, {}, {}},
    {"NothingSelected", {"0", "1"}, 1, refused, 0, {}, {}},
    {"GapBeyondTheLastRow", {"0*", "1"}, 3, refused, 0, {}, {}},
};

// A command written shortly, its file arguments checked against file.
QString shortForm(const QStringList& command, const QString& file)
{
    // An insert of seven words has the form: insert INDEX copy FILE SOURCE FILE CONTAINER. It is
    // shortened to copy SOURCE INDEX CONTAINER only when both file words are the plan's file.
    if (command.value(0) == "insert" && command.size() == 7 && command[2] == "copy" && command[3] == file &&
        command[5] == file)
        return "copy " + command[4] + " " + command[1] + " " + command[6];
    // A delete of three words, delete FILE PATH, becomes delete PATH when FILE is the plan's file.
    if (command.value(0) == "delete" && command.size() == 3 && command[1] == file)
        return "delete " + command[2];
    // Any other command stays visible in the comparison instead of being dropped.
    return "unexpected: " + command.join(' ');
}

class RearrangePlanTable : public ::testing::TestWithParam<PlannedDrop>
{
protected:
    // Each case gets its own temporary folder.
    const std::unique_ptr<QTemporaryDir> folder = scratchFolder();
};

TEST_P(RearrangePlanTable, PlansTheDropAndPlisterCarriesItOut)
{
    const PlannedDrop& drop = GetParam();
    const QList<VisibleRow> rows = parseRows(drop.rows);
    const QString file = folder->filePath("Macros_Drag.plist");
    // The plan is composed before the file exists; the tree is written only afterwards, for
    // checkDrop.
    const RearrangePlan plan = RearrangePlan::compose(planRows(rows), file, drop.gap);

    if (drop.folder == refused) {
        EXPECT_TRUE(plan.isRefused());
        EXPECT_FALSE(plan.refusal().isEmpty());
        EXPECT_TRUE(plan.commands().isEmpty());
    } else {
        ASSERT_FALSE(plan.isRefused()) << plan.refusal().toStdString();
        EXPECT_EQ(plan.destination().folder, drop.folder);
        EXPECT_EQ(plan.destination().position, drop.position);
        QStringList commands;
        for (const QStringList& command : plan.commands())
            commands.append(shortForm(command, file));
        EXPECT_EQ(commands, drop.commands);
        EXPECT_EQ(plan.resultingOrder(), drop.order);
    }

    // The same rows also build a tree. Reading it back must give that tree exactly, so checkDrop
    // starts from a file that matches its model.
    const Value root = treeOf(rows);
    writePlist(file, root);
    ASSERT_TRUE(PlistReference::read(file) == root);
    checkDrop(file, root, rows, drop.gap);
}

INSTANTIATE_TEST_SUITE_P(RearrangeDrops, RearrangePlanTable, ::testing::ValuesIn(plannedDrops),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RearrangePlanRefusal, RowsThatAreNoTreeAreRefused)
{
    // Rows that no depth-first listing of a tree could give must be refused and must produce no
    // commands.
    const QList<QStringList> lists = {
        {"0", "2*"},         // a position skipped
        {"1*"},              // the top level not starting at 0
        {"0", "0,0*"},       // a child of a plain row
        {"0F", "0,0*"},      // a child of a closed folder
        {"0O", "1", "0,0*"}, // a child after its folder's rows ended
        {"0", "0", "1*"},    // a row twice
    };
    for (const QStringList& tokens : lists) {
        const RearrangePlan plan = RearrangePlan::compose(planRows(parseRows(tokens)), "/m.plist", 0);
        EXPECT_TRUE(plan.isRefused()) << tokens.join(' ').toStdString();
        EXPECT_TRUE(plan.commands().isEmpty()) << tokens.join(' ').toStdString();
    }
    // A path that is not a comma list of numbers is refused as well.
    QList<RearrangePlan::Row> unreadable = planRows(parseRows({"0", "1*"}));
    unreadable[1].path = "1,x";
    EXPECT_TRUE(RearrangePlan::compose(unreadable, "/m.plist", 0).isRefused());
}

TEST(RearrangePlanGroups, SortsTheSelectedRowsAroundTheGap)
{
    // Destination: the top level at 3, right after item 2; row 3 lies right below the gap.
    const QList<VisibleRow> rows = parseRows({"0*", "1O", "1,0*", "2", "3*", "4O", "4,0*", "5*"});
    // Gap 4 lies directly above row 3*, so that row counts as above the gap.
    const RearrangePlan plan = RearrangePlan::compose(planRows(rows), "/m.plist", 4);

    ASSERT_FALSE(plan.isRefused());
    // The same-folder lists hold item indices within the receiving folder; the other lists hold
    // row paths.
    EXPECT_EQ(plan.sameFolderAbove(), (QList<int>{0, 3}));
    EXPECT_EQ(plan.sameFolderBelow(), (QList<int>{5}));
    EXPECT_EQ(plan.otherAbove(), (QStringList{"1,0"}));
    EXPECT_EQ(plan.otherBelow(), (QStringList{"4,0"}));
    EXPECT_EQ(plan.resultingOrder(), (QStringList{"1", "2", "1,0", "0", "3", "5", "4,0", "4"}));
}

// ---- Where the drop indicator goes ----

struct IndicatorCase {
    const char* name;
    QStringList rows;
    int gap;
    int folderRow;
    int position;
    int rowAbove;
};

void PrintTo(const IndicatorCase& gap, std::ostream* out)
{
    *out << gap.name;
}

class RearrangeIndicator : public ::testing::TestWithParam<IndicatorCase>
{
};

TEST_P(RearrangeIndicator, NamesTheReceivingFolderRowAndPosition)
{
    const IndicatorCase& expected = GetParam();
    const QList<RearrangePlan::Row> rows = planRows(parseRows(expected.rows));
    // folderRow -1 stands for the top level, whose folder path is empty.
    const RearrangePlan::Destination to = RearrangePlan::destinationFor(rows, expected.gap);

    ASSERT_TRUE(to.accepted()) << to.refusal.toStdString();
    EXPECT_EQ(to.folderRow, expected.folderRow);
    EXPECT_EQ(to.folder, expected.folderRow < 0 ? QString() : rows[expected.folderRow].path);
    EXPECT_EQ(to.position, expected.position);
    EXPECT_EQ(to.rowAbove, expected.rowAbove);
}

// In EndOfANestedSubmenu, gap 5 lies below 0,1,1, a plain row in the open submenu at row 2, so the
// folder is row 2 at position 2. In DirectlyAboveTheFirstSelectedRow, gap 2 counts as after row 2,
// so rowAbove is 2 and the position is 3.
const QList<IndicatorCase> indicatorCases = {
    {"TopOfTheList", {"0", "1*"}, 0, -1, 0, -1},
    {"EndOfTheList", {"0*", "1"}, 2, -1, 2, 1},
    {"FirstChildOfAnOpenSubmenu", {"0", "1O", "1,0", "2*"}, 2, 1, 0, 1},
    {"EndOfANestedSubmenu", {"0O", "0,0*", "0,1O", "0,1,0", "0,1,1", "1"}, 5, 2, 2, 4},
    {"AfterAClosedSubmenuInsideAnOpenOne", {"0O", "0,0F", "0,1", "1*"}, 2, 0, 1, 1},
    {"DirectlyAboveTheFirstSelectedRow", {"0", "1", "2*", "3"}, 2, -1, 3, 2},
};

INSTANTIATE_TEST_SUITE_P(RearrangeGaps, RearrangeIndicator, ::testing::ValuesIn(indicatorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Random drops ----

class TreeGenerator
{
public:
    explicit TreeGenerator(std::mt19937& random) : m_random(random) {}

    Value root() { return rootWith(items(0)); }

    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }
    int upTo(int high) { return std::uniform_int_distribution<int>(0, high)(m_random); }

private:
    QList<Value> items(int depth)
    {
        QList<Value> made;
        // 2 to 7 top-level items and 0 to 4 at each deeper level; only depths 0 to 2 can make
        // submenus.
        const int count = depth == 0 ? 2 + upTo(5) : upTo(4);
        for (int i = 0; i < count; ++i) {
            // One counter across the whole tree keeps names unique, which sortedNames relies on.
            const QString name = QStringLiteral("m%1").arg(m_next++);
            made.append(depth < 3 && chance(0.35) ? submenu(name, items(depth + 1)) : macro(name));
        }
        return made;
    }

    std::mt19937& m_random;
    int m_next = 0;
};

TEST(RearrangePlanProperty, RandomDropsOnGeneratedTreesGiveTheExpectedFile)
{
    constexpr int cases = 1000;
    // A fixed seed repeats the same cases on every run.
    std::mt19937 random(20240611);
    const std::unique_ptr<QTemporaryDir> folder = scratchFolder();
    int refusedDrops = 0;
    int mixedDrops = 0;
    for (int n = 0; n < cases && !testing::Test::HasFatalFailure(); ++n) {
        SCOPED_TRACE(QStringLiteral("case %1").arg(n).toStdString());
        TreeGenerator generator(random);
        const Value root = generator.root();
        QList<VisibleRow> rows;
        appendRows(
            root, {}, [&](const Path&) { return generator.chance(0.6); }, rows);
        // Mostly one to three rows, now and then none or many.
        const int lastRow = static_cast<int>(rows.size()) - 1;
        const int picks =
            generator.chance(0.03) ? 0 : 1 + generator.upTo(generator.chance(0.1) ? lastRow : 2);
        for (int k = 0; k < picks; ++k)
            rows[generator.upTo(lastRow)].selected = true;
        // The gap may be rows.size(), below the last row.
        const int gap = generator.upTo(static_cast<int>(rows.size()));

        const QString file = writePlist(folder->filePath(QStringLiteral("Macros_%1.plist").arg(n)), root);
        // The model's answer only feeds the counters here; checkDrop computes it again and
        // compares.
        const std::optional<Expectation> expected = expectedAfterDrop(root, rows, gap);
        refusedDrops += expected ? 0 : 1;
        mixedDrops += expected && expected->groups > 1 ? 1 : 0;
        checkDrop(file, root, rows, gap);
    }
    // Refusals, plain moves and moves that mix groups must all be exercised for the comparison to mean
    // anything.
    EXPECT_GT(refusedDrops, cases / 50);
    EXPECT_LT(refusedDrops, cases / 2);
    EXPECT_GT(mixedDrops, cases / 10);
    std::cout << cases << " random drops: " << refusedDrops << " refused, " << mixedDrops
              << " mixing groups\n";
}

TEST(RearrangePlanProperty, RandomDropsOnTexShopsLatexMacros)
{
    SKIP_WITHOUT_TEXSHOP_FILES();
    const QString fixture = TestSandbox::fixture("Macros_Latex.plist");
    const std::optional<Value> root = PlistReference::read(fixture);
    ASSERT_TRUE(root.has_value());

    std::mt19937 random(7);
    const std::unique_ptr<QTemporaryDir> folder = scratchFolder();
    for (int n = 0; n < 40 && !testing::Test::HasFatalFailure(); ++n) {
        SCOPED_TRACE(QStringLiteral("case %1").arg(n).toStdString());
        QList<VisibleRow> rows;
        appendRows(
            *root, {},
            [&](const Path& path) {
                // Top-level submenus open with chance 0.2 and deeper ones with chance 0.5.
                return std::bernoulli_distribution(path.size() == 1 ? 0.2 : 0.5)(random);
            },
            rows);
        const int picks = std::uniform_int_distribution<int>(1, 3)(random);
        for (int k = 0; k < picks; ++k)
            rows[std::uniform_int_distribution<int>(0, static_cast<int>(rows.size()) - 1)(random)].selected =
                true;
        const int gap = std::uniform_int_distribution<int>(0, static_cast<int>(rows.size()))(random);

        const QString file = folder->filePath(QStringLiteral("Macros_%1.plist").arg(n));
        // The shipped file is copied unchanged and made writable by its owner, so the tool edits a
        // real file.
        ASSERT_TRUE(QFile::copy(fixture, file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        checkDrop(file, *root, rows, gap);
    }
}

} // namespace
