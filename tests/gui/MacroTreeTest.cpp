/*
 * Checks that MacroTree's rows and its item table stay in step with the plist file while submenus
 * open and close. PlistReference reads the same file independently. Helpers turn it into row
 * paths, comma-joined indices such as "1,0,1", and compare each shown row's path, name, folder
 * flag, content and text with the item at that path. A parameterized test opens and closes every
 * submenu of sample macro files. Smaller tests on built files check where opened children land,
 * which table keys a close drops, and how separators and folders are shown.
 */
#include "WindowHarness.h"

#include "browser/MacroTree.h"
#include "support/MacroFileCase.h"
#include "support/PlistReference.h"
#include "ui/MainWindow.h"

#include <QDir>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{

using Value = PlistReference::Value;

// A missing key gives an empty string, so an absent name or content compares as empty.
QString text(const Value& dict, const char* key)
{
    const Value* v = dict.find(QString::fromLatin1(key));
    return v ? v->text : QString();
}

// The item dict at a row path, or nullptr.
const Value* itemAt(const Value& root, const QString& path)
{
    // Each comma-separated index steps into the current node's submenu array: "1,0" takes item 1
    // of the root array, then item 0 of its submenu. A missing array or an out-of-range index
    // gives nullptr.
    const Value* node = &root;
    for (const QString& part : path.split(QLatin1Char(','))) {
        const Value* array = node->find(QStringLiteral("submenu"));
        const int i = part.toInt();
        if (!array || i < 0 || i >= array->items.size())
            return nullptr;
        node = &array->items.at(i);
    }
    return node;
}

// Every row path of the file, depth first: the rows of a fully opened browser in list order.
QStringList allPaths(const Value& node, const QString& prefix = {})
{
    // Each item's path is appended before its descendants', so for nestedFile the list starts "0",
    // "1", "1,0", "1,0,0". A submenu key that is not an array contributes no paths.
    QStringList paths;
    const Value* array = node.find(QStringLiteral("submenu"));
    if (!array || array->type != PlistReference::Type::Array)
        return paths;
    for (int i = 0; i < array->items.size(); ++i) {
        const QString p =
            prefix.isEmpty() ? QString::number(i) : prefix + QLatin1Char(',') + QString::number(i);
        paths << p << allPaths(array->items.at(i), p);
    }
    return paths;
}

QStringList rowPaths(const MacroTree& b)
{
    QStringList paths;
    for (int i = 0; i < b.rowCount(); ++i)
        paths << b.treeRow(i).path;
    return paths;
}

// The item table holds exactly the rows' paths, and each row shows and holds the item at its path.
void expectRowsMirrorFile(const MacroTree& b, const Value& root)
{
    // Both lists are sorted because the table's key order need not match row order; the comparison
    // then checks the two sets of paths.
    QStringList keys = b.rows().items().keys();
    QStringList paths = rowPaths(b);
    std::sort(keys.begin(), keys.end());
    std::sort(paths.begin(), paths.end());
    ASSERT_EQ(keys, paths);
    for (int i = 0; i < b.rowCount(); ++i) {
        const TreeRow tag = b.treeRow(i);
        SCOPED_TRACE(tag.path.toStdString());
        const Value* dict = itemAt(root, tag.path);
        ASSERT_NE(dict, nullptr);
        // An item counts as a folder whenever its dict has a submenu key.
        const bool folder = dict->find(QStringLiteral("submenu")) != nullptr;
        const MacroItem item = b.rows().items().value(tag.path);
        EXPECT_EQ(item.name, text(*dict, "name"));
        EXPECT_EQ(item.isFolder, folder);
        EXPECT_EQ(tag.isFolder, folder);
        if (!folder) {
            EXPECT_EQ(item.content, text(*dict, "content"));
        }
        // Only non-folder items named separator, in any letter case, show the bar; a folder of
        // that name keeps its own name.
        const bool separator =
            !folder && item.name.compare(QLatin1String("separator"), Qt::CaseInsensitive) == 0;
        EXPECT_EQ(b.rowText(i), separator ? QStringLiteral("=============") : item.name);
    }
}

class MacroTreeOnMacroFiles : public ::testing::TestWithParam<MacroFileCase>
{
};

} // namespace

TEST_P(MacroTreeOnMacroFiles, EverySubmenuOpensAndClosesWithTheTableFollowingTheRows)
{
    SKIP_WITHOUT_MACRO_FILE(GetParam());
    const QString file = GetParam().path();
    QMap<QString, QByteArray> installed;
    // Installed under the left pane's file name, so the left tree shows the sample at startup.
    installed.insert(QStringLiteral("Macros_LaTeX.plist"), TestSandbox::readFile(file));
    WindowHarness h(WindowHarness::Options(), installed);
    MacroTree& b = *h.window->leftPane().tree();
    const auto root = PlistReference::read(file);
    ASSERT_TRUE(root);
    const PlistReference::Counts counts = PlistReference::count(*root);
    // A file with no submenus would leave the open and close loops with nothing to check.
    ASSERT_GT(counts.submenus, 0);

    EXPECT_EQ(b.rowCount(), counts.topLevel);
    EXPECT_EQ(b.lastTopIndex(), counts.topLevel - 1);
    expectRowsMirrorFile(b, *root);

    int opened = 0;
    // rowCount is re-read on every pass while rows grow, so folders revealed below row i are
    // opened on later passes and every submenu ends up opened once.
    for (int i = 0; i < b.rowCount(); ++i) {
        if (!b.treeRow(i).isFolder)
            continue;
        b.setRowExpanded(i, true);
        ++opened;
        ASSERT_TRUE(b.treeRow(i).isOpen);
        ASSERT_NO_FATAL_FAILURE(expectRowsMirrorFile(b, *root));
    }
    EXPECT_EQ(opened, counts.submenus);
    // With every folder open, the rows must be the file's full depth-first listing.
    EXPECT_EQ(rowPaths(b), allPaths(*root));
    EXPECT_EQ(b.rows().items().size(), counts.items);

    // Walking upward means closing row i removes only rows after it, so the indices still to visit
    // stay valid.
    for (int i = b.rowCount() - 1; i >= 0; --i) {
        if (!b.treeRow(i).isOpen)
            continue;
        b.setRowExpanded(i, false);
        ASSERT_FALSE(b.treeRow(i).isOpen);
        ASSERT_NO_FATAL_FAILURE(expectRowsMirrorFile(b, *root));
    }
    EXPECT_EQ(b.rowCount(), counts.topLevel);
    EXPECT_TRUE(h.sandbox.dialogs.messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    MacroFiles, MacroTreeOnMacroFiles,
    ::testing::ValuesIn(MacroFileCase::withAllSamples({MacroFileCase::texshop("Macros_Latex.plist"),
                                                       MacroFileCase::texshop("Macros_Context.plist"),
                                                       MacroFileCase::texshop("Macros_Latex-2.10.plist")})),
    [](const auto& info) { return info.param.label(); });

namespace
{

// Thirteen top-level items: 1 holds the folder 1,0 (two items) and an item; 12 holds four items.
QByteArray nestedFile()
{
    using W = WindowHarness;
    // Folders and top-level macros are named by their own paths so their rows are easy to find.
    QStringList items;
    for (int i = 0; i < 13; ++i) {
        const QString n = QString::number(i);
        if (i == 1)
            items << W::submenu(n, {W::submenu(QStringLiteral("1,0"), {W::macro(QStringLiteral("a")),
                                                                       W::macro(QStringLiteral("b"))}),
                                    W::macro(QStringLiteral("1,1"))});
        else if (i == 12)
            items << W::submenu(n, {W::macro(QStringLiteral("w")), W::macro(QStringLiteral("x")),
                                    W::macro(QStringLiteral("y")), W::macro(QStringLiteral("z"))});
        else
            items << W::macro(n);
    }
    return W::plist(items);
}

// Gives -1 when no shown row has that path.
int indexOfPath(const MacroTree& b, const QString& path)
{
    return rowPaths(b).indexOf(path);
}

} // namespace

TEST(MacroTreeExpand, ClosingAFolderDropsOnlyTheKeysBelowItAndReopensChildrenClosed)
{
    QMap<QString, QByteArray> installed;
    installed.insert(QStringLiteral("Macros_LaTeX.plist"), nestedFile());
    WindowHarness h(WindowHarness::Options(), installed);
    MacroTree& b = *h.window->leftPane().tree();

    // Opening 12 first checks that the later opening of 1 shifts 12's children down with it.
    b.setRowExpanded(12, true);
    b.setRowExpanded(1, true);
    // Opening a folder places its children directly below it.
    EXPECT_EQ(rowPaths(b).mid(1, 4), (QStringList{"1", "1,0", "1,1", "2"}));
    b.setRowExpanded(indexOfPath(b, QStringLiteral("1,0")), true);
    EXPECT_EQ(rowPaths(b).mid(1, 6), (QStringList{"1", "1,0", "1,0,0", "1,0,1", "1,1", "2"}));
    // Opening 1 and then 1,0 inserts four rows above row 12, moving it to 16, and 12,3 is its
    // fourth child, at 12 + 4 + 4 = 20.
    EXPECT_EQ(indexOfPath(b, QStringLiteral("12,3")), 12 + 4 + 4);

    // Closing 1 must drop 1,0 and its children from the table as well, leaving the 13 top-level
    // entries plus 12's four children; "10" and "12,3" begin with 1 but are kept.
    b.setRowExpanded(1, false);
    QStringList keys = b.rows().items().keys();
    std::sort(keys.begin(), keys.end());
    for (const QString& k : keys)
        EXPECT_FALSE(k.startsWith(QStringLiteral("1,"))) << k.toStdString();
    EXPECT_TRUE(b.rows().items().contains(QStringLiteral("1")));
    EXPECT_TRUE(b.rows().items().contains(QStringLiteral("10")));
    EXPECT_TRUE(b.rows().items().contains(QStringLiteral("12,3")));
    EXPECT_EQ(b.rows().items().size(), 13 + 4);
    EXPECT_EQ(b.rowCount(), 13 + 4);

    // Reopening 1 shows its two children again with 1,0 closed and its children not reloaded, so
    // there are 13 + 2 + 4 rows.
    b.setRowExpanded(1, true);
    const int child = indexOfPath(b, QStringLiteral("1,0"));
    ASSERT_EQ(child, 2);
    EXPECT_FALSE(b.treeRow(child).isOpen);
    EXPECT_TRUE(b.treeRow(child).isFolder);
    EXPECT_FALSE(b.topLevelItem(1)->child(0)->isExpanded());
    EXPECT_FALSE(b.rows().items().contains(QStringLiteral("1,0,0")));
    EXPECT_EQ(b.rowCount(), 13 + 2 + 4);
}

TEST(MacroTreeRows, SeparatorsShowTheSeparatorTextAndFoldersTheirName)
{
    using W = WindowHarness;
    QMap<QString, QByteArray> installed;
    // Non-folder items named separator in any letter case get the bar, while the folder
    // "Separator" and the item "Separators" keep their names.
    installed.insert(
        QStringLiteral("Macros_LaTeX.plist"),
        W::plist({W::macro(QStringLiteral("separator")),
                  W::submenu(QStringLiteral("Separator"), {W::macro(QStringLiteral("SEPARATOR")),
                                                           W::submenu(QStringLiteral("Empty"), {})}),
                  W::macro(QStringLiteral("Separators"))}));
    WindowHarness h(W::Options(), installed);
    MacroTree& b = *h.window->leftPane().tree();
    // After row 1 opens, the empty submenu Empty is row 3.
    b.setRowExpanded(1, true);
    b.setRowExpanded(3, true);

    const struct {
        const char* path;
        const char* text;
        bool folder;
    } rows[] = {{"0", "=============", false},
                {"1", "Separator", true},
                {"1,0", "=============", false},
                {"1,1", "Empty", true},
                {"2", "Separators", false}};
    ASSERT_EQ(b.rowCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b.treeRow(i).path, QString::fromLatin1(rows[i].path));
        EXPECT_EQ(b.rowText(i), QString::fromLatin1(rows[i].text));
        EXPECT_EQ(b.treeRow(i).isFolder, rows[i].folder);
    }
    // An empty submenu opens to no rows but is marked open.
    EXPECT_TRUE(b.treeRow(3).isOpen);
}
