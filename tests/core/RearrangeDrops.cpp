/*
 * Builds macro trees in memory, writes them as plist XML, lists the rows a browser would show for
 * them, and checks rearrange plans by running their commands through plister. A check goes from
 * checkDrop or checkDropInto, which compose a plan from the rows and ask RearrangeExpectations for
 * the model result, to checkPlan, which runs the commands, reads the file back and compares names,
 * each row's new place and the whole tree. Trees are compared after normalized() sorts dict pairs
 * by key, so the pair order plister writes does not matter. Items are found either by Path lists
 * of indices or by comma-separated row paths such as "1,0".
 */
#include "RearrangeDrops.h"

#include "RearrangeExpectations.h"

#include "platform/QtProcessRunner.h"
#include "support/TestSandbox.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using Value = RearrangeDrops::Value;
using Path = RearrangeDrops::Path;
using VisibleRow = RearrangeDrops::VisibleRow;

// The item at the row path rowPath, or nullptr when no item stands there.
const Value* itemAtRowPath(const Value& root, const QString& rowPath)
{
    // Each step descends through the current dict's submenu array. An empty rowPath splits into
    // one empty step, which is no number, so it yields nullptr rather than the root.
    const Value* value = &root;
    for (const QString& step : rowPath.split(QLatin1Char(','))) {
        const Value* items = value->find(QStringLiteral("submenu"));
        bool isNumber = false;
        const int index = step.toInt(&isNumber);
        // A missing submenu (a macro), a step like "x" or an index outside the array ends the walk
        // with nullptr, so the caller can assert instead of crashing.
        if (!items || !isNumber || index < 0 || index >= items->items.size())
            return nullptr;
        value = &items->items[index];
    }
    return value;
}

// Serializes a value as plist XML, recursing through arrays and dicts; anything that is neither is
// written as a string, which covers the name and content leaves that macro() and submenu() make.
QByteArray xmlOf(const Value& value)
{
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

// The value with every dict's pairs in key order: plister may write a dict's pairs in another order.
Value normalized(Value value)
{
    // stable_sort keeps pairs with equal keys in their existing order; nested dicts and arrays are
    // normalized recursively, while arrays keep their item order.
    std::stable_sort(value.pairs.begin(), value.pairs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& pair : value.pairs)
        pair.second = normalized(pair.second);
    for (Value& item : value.items)
        item = normalized(item);
    return value;
}

// An item as its own keys make it, without the items of its submenu (a move may take some out).
Value withoutItems(const Value& item)
{
    // Normalizing first makes the comparison independent of pair order; with the submenu pair
    // gone, two folders match by name alone even after their children changed.
    Value own = normalized(item);
    own.pairs.removeIf([](const auto& pair) { return pair.first == QLatin1String("submenu"); });
    return own;
}

// Appends the name of every item below dict, depth first; an item without a name key adds an empty
// string so it is still counted.
void collectNames(const Value& dict, QStringList& names)
{
    if (const Value* items = dict.find("submenu")) {
        for (const Value& item : items->items) {
            names.append(item.find("name") ? item.find("name")->text : QString());
            collectNames(item, names);
        }
    }
}

// Writes the rows in the token form parseRows reads, so a trace reads like "rows 0 1O* 1,0 1,1 2,
// gap 2".
QString describe(const QList<VisibleRow>& rows, int gap)
{
    QStringList tokens;
    for (const VisibleRow& row : rows)
        tokens.append(RearrangeDrops::text(row.path) +
                      (row.open     ? "O"
                       : row.folder ? "F"
                                    : "") +
                      (row.selected ? "*" : ""));
    return QStringLiteral("rows %1, gap %2").arg(tokens.join(' ')).arg(gap);
}

// Runs each command as one plister process; the first that fails or prints anything ends the run.
QString runCommands(const QList<QStringList>& commands)
{
    QtProcessRunner runner;
    for (const QStringList& command : commands) {
        const ProcessRunner::Result result = runner.run(QStringLiteral(BRANWICK_PLISTER_TOOL), command);
        if (!result.ok() || !result.output.isEmpty())
            return command.join(' ') + " -> " + result.output;
    }
    // An empty result means every command ran without failing and without output.
    return {};
}

} // namespace

bool RearrangeDrops::startsWith(const Path& path, const Path& prefix)
{
    // An empty prefix matches every path, and a path equal to prefix matches too, so a row counts
    // as lying in itself.
    return prefix.size() <= path.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

// Sorting makes two trees compare equal here exactly when they hold the same names the same number
// of times, wherever those stand.
QStringList sortedNames(const Value& root)
{
    QStringList names;
    collectNames(root, names);
    names.sort();
    return names;
}

QString RearrangeDrops::text(const Path& path)
{
    QStringList numbers;
    for (int index : path)
        numbers.append(QString::number(index));
    // {1,0} gives "1,0"; the empty path gives an empty string, the form the plans use for the top
    // level.
    return numbers.join(',');
}

// The item at path; the root dict for the empty path.
RearrangeDrops::Value& RearrangeDrops::itemAt(Value& root, const Path& path)
{
    // Each step indexes into the current item's submenu without checks, so every prefix of path
    // must name an existing folder and each index must be in range.
    Value* value = &root;
    for (int index : path)
        value = &submenuOf(*value)->items[index];
    return *value;
}

// A leaf holding only text, used for the name and content values.
Value stringValue(const QString& text)
{
    Value value;
    value.text = text;
    return value;
}

RearrangeDrops::Value* RearrangeDrops::submenuOf(Value& dict)
{
    // Returns the first submenu pair found; a macro dict has none and gets nullptr.
    for (auto& pair : dict.pairs) {
        if (pair.first == QLatin1String("submenu"))
            return &pair.second;
    }
    return nullptr;
}

RearrangeDrops::Value RearrangeDrops::macro(const QString& name)
{
    Value dict;
    dict.type = PlistReference::Type::Dict;
    // The content is derived from the name, so macros with distinct names also differ in content.
    dict.pairs = {{"name", stringValue(name)}, {"content", stringValue("content of " + name)}};
    return dict;
}

RearrangeDrops::Value RearrangeDrops::submenu(const QString& name, const QList<Value>& items)
{
    Value array;
    array.type = PlistReference::Type::Array;
    array.items = items;
    Value dict;
    dict.type = PlistReference::Type::Dict;
    // A submenu dict has a name and a submenu array but no content pair.
    dict.pairs = {{"name", stringValue(name)}, {"submenu", array}};
    return dict;
}

QString RearrangeDrops::writePlist(const QString& path, const Value& root)
{
    // Wraps xmlOf(root) in the XML declaration, the plist DOCTYPE and the plist element.
    return TestSandbox::writeFile(
        path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n" +
                  xmlOf(root) + "</plist>\n");
}

RearrangeDrops::Value RearrangeDrops::rootWith(const QList<Value>& items)
{
    // The root is an ordinary submenu dict named ROOT, so submenuOf and itemAt reach it with the
    // empty path.
    Value root = submenu("ROOT", items);
    return root;
}

std::unique_ptr<QTemporaryDir> RearrangeDrops::scratchFolder()
{
    // /dev/shm is used only when it is a writable directory; otherwise QTemporaryDir picks the
    // default temporary location. The XXXXXX in the template is replaced by a unique suffix.
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    if (memory.isDir() && memory.isWritable())
        return std::make_unique<QTemporaryDir>(memory.filePath() +
                                               QStringLiteral("/branwick-rearrange-XXXXXX"));
    return std::make_unique<QTemporaryDir>();
}

void RearrangeDrops::appendRows(const Value& dict, const Path& path,
                                const std::function<bool(const Path&)>& isOpen, QList<VisibleRow>& rows)
{
    // dict must have a submenu, since the pointer is used unchecked. Recursion enters only folders
    // isOpen accepts, so children of closed folders are never listed, though their count still
    // goes into row.items.
    const Value* items = dict.find("submenu");
    for (int i = 0; i < items->items.size(); ++i) {
        const Value& item = items->items[i];
        VisibleRow row;
        // The child's path is the parent's path plus its index: item 0 inside folder [1] gets
        // [1,0].
        row.path = path + Path{i};
        row.folder = item.find("submenu") != nullptr;
        row.open = row.folder && isOpen(row.path);
        row.items = row.folder ? static_cast<int>(item.find("submenu")->items.size()) : 0;
        rows.append(row);
        if (row.open)
            appendRows(item, row.path, isOpen, rows);
    }
}

QList<RearrangePlan::Row> RearrangeDrops::planRows(const QList<VisibleRow>& rows)
{
    QList<RearrangePlan::Row> planned;
    // Each row becomes a planner row with its path as text, such as "1,0", and its folder, open,
    // selected and item count values unchanged.
    for (const VisibleRow& row : rows)
        planned.append({text(row.path), row.folder, row.open, row.selected, row.items});
    return planned;
}

QList<RearrangeDrops::VisibleRow> RearrangeDrops::parseRows(const QStringList& tokens)
{
    QList<VisibleRow> rows;
    for (const QString& token : tokens) {
        VisibleRow row;
        int end = 0;
        // The leading digits and commas form the path, the rest are flags: "1,0O*" gives path
        // [1,0] and flags "O*", an open, selected folder; O alone already implies a folder.
        while (end < token.size() && (token[end].isDigit() || token[end] == ','))
            ++end;
        for (const QString& number : token.left(end).split(','))
            row.path.append(number.toInt());
        const QString flags = token.mid(end);
        row.folder = flags.contains('F') || flags.contains('O');
        row.open = flags.contains('O');
        row.selected = flags.contains('*');
        rows.append(row);
    }
    // As treeOf() makes them: a closed folder holds two items, an open one the rows below it.
    for (VisibleRow& row : rows) {
        // Example: for "0O", "0,0", "0,1", "1F", row 0 gets 2 for its two visible children and row
        // 1 gets 2 for the two macros treeOf gives a closed folder; plain rows get 0.
        row.items = row.folder && !row.open ? 2 : 0;
        for (const VisibleRow& other : std::as_const(rows))
            row.items += row.open && other.path.mid(0, other.path.size() - 1) == row.path ? 1 : 0;
    }
    return rows;
}

RearrangeDrops::Value RearrangeDrops::treeOf(const QList<VisibleRow>& rows)
{
    Value root = rootWith({});
    // Rows must come in list order, each after its parent's row: every item is appended to its
    // parent's submenu, so its index there is the count of earlier siblings and the row path's
    // last index is not consulted.
    for (const VisibleRow& row : rows) {
        const QString name = "item " + text(row.path);
        // Names follow the row path, "item 1,0"; a closed folder gets macros "item 1 a" and "item
        // 1 b", matching the 2 items parseRows assigns, while an open folder starts empty and is
        // filled by its own child rows.
        const Value item =
            row.folder ? submenu(name, row.open ? QList<Value>{}
                                                : QList<Value>{macro(name + " a"), macro(name + " b")})
                       : macro(name);
        submenuOf(itemAt(root, row.path.mid(0, row.path.size() - 1)))->items.append(item);
    }
    return root;
}

void RearrangeDrops::checkDrop(const QString& file, const Value& root, const QList<VisibleRow>& rows, int gap)
{
    // Labels any failure below with the rows and gap in parseRows form.
    SCOPED_TRACE(describe(rows, gap).toStdString());
    checkPlan(file, root, rows, RearrangePlan::compose(planRows(rows), file, gap),
              RearrangeExpectations::afterDrop(root, rows, gap));
}

void RearrangeDrops::checkDropInto(const QString& file, const Value& root, const QList<VisibleRow>& rows,
                                   int folderRow)
{
    // Reuses describe's format with the label renamed, since the number here is the folder's row
    // index.
    SCOPED_TRACE(describe(rows, folderRow).replace("gap", "onto row").toStdString());
    checkPlan(file, root, rows, RearrangePlan::composeInto(planRows(rows), file, folderRow),
              RearrangeExpectations::afterDropInto(root, rows, folderRow));
}

void RearrangeDrops::checkPlan(const QString& file, const Value& root, const QList<VisibleRow>& rows,
                               const RearrangePlan& plan, const std::optional<Expectation>& expected)
{
    // The bytes are kept so a refused plan can be shown to leave the file exactly as it was.
    const QByteArray before = TestSandbox::readFile(file);
    // The planner must refuse exactly when the model does; a mismatch stops the check and shows
    // the planner's reason.
    ASSERT_EQ(plan.isRefused(), !expected.has_value()) << plan.refusal().toStdString();

    // Commands run even for a refused plan; there they must be none and the file must stay
    // unchanged.
    const QString failure = runCommands(plan.commands());
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    if (!expected) {
        EXPECT_TRUE(plan.commands().isEmpty());
        EXPECT_EQ(TestSandbox::readFile(file), before);
        return;
    }
    // Each moved item takes one copy and one delete, the two command shapes shortForm knows; items
    // carried inside a moved folder are not counted.
    EXPECT_EQ(plan.commands().size(), 2 * expected->moved);
    EXPECT_EQ(plan.resultingOrder(), expected->destinationOrder);

    const std::optional<Value> after = PlistReference::read(file);
    ASSERT_TRUE(after.has_value());
    // Compares the multisets of names, catching a lost or duplicated item before the finer checks.
    EXPECT_EQ(sortedNames(*after), sortedNames(root)) << "an item was lost or doubled";
    // Every row's item stands where the plan says the view will find it.
    for (int i = 0; i < rows.size(); ++i) {
        // was comes from the original root at the row's old path, is from the file at
        // plan.pathAfter(i); both must exist before their own keys are compared.
        const Value* was = itemAtRowPath(root, text(rows[i].path));
        const Value* is = itemAtRowPath(*after, plan.pathAfter(i));
        ASSERT_TRUE(was && is) << "row " << i << " said to be at " << plan.pathAfter(i).toStdString();
        EXPECT_TRUE(withoutItems(*is) == withoutItems(*was))
            << "row " << i << " said to be at " << plan.pathAfter(i).toStdString();
    }
    // The whole tree must equal the model's once both are normalized; on a mismatch both are
    // dumped.
    const Value found = normalized(*after);
    const Value wanted = normalized(expected->root);
    EXPECT_TRUE(found == wanted) << "file:\n"
                                 << PlistReference::dump(found).toStdString() << "expected:\n"
                                 << PlistReference::dump(wanted).toStdString();
}

QString RearrangeDrops::shortForm(const QStringList& command, const QString& file)
{
    // A copy is "insert INDEX copy FILE SOURCE FILE CONTAINER":
    // {"insert","3","copy",file,"/submenu/1",file,"/submenu/"} becomes "copy /submenu/1 3
    // /submenu/". Any other shape, or a file argument other than file, gives an "unexpected:" line
    // that fails table comparisons.
    if (command.value(0) == "insert" && command.size() == 7 && command[2] == "copy" && command[3] == file &&
        command[5] == file)
        return "copy " + command[4] + " " + command[1] + " " + command[6];
    // A delete is "delete FILE PATH" and keeps only PATH.
    if (command.value(0) == "delete" && command.size() == 3 && command[1] == file)
        return "delete " + command[2];
    return "unexpected: " + command.join(' ');
}
