#include "browser/TreeRows.h"
#include "support/SmallMacroFile.h"

#include <gtest/gtest.h>

namespace
{

MacroItem item(const QString& name, bool folder = false)
{
    MacroItem made;
    made.name = name;
    made.isFolder = folder;
    return made;
}

QStringList paths(const TreeRows& rows)
{
    QStringList list;
    for (int i = 0; i < rows.count(); ++i)
        list << rows.row(i).path;
    return list;
}

} // namespace

// Opening puts a folder's rows right below it and moves the rows after it (and their selection) down;
// closing takes back every row and item below, however deep, and nothing else.
TEST(TreeRows, OpeningAndClosingKeepListOrderSelectionAndItems)
{
    TreeRows rows;
    rows.setTopLevel({item("A"), item("Menu", true), item("B")});
    rows.setSelected(2, true);
    ASSERT_TRUE(rows.open(1, {item("Inner", true), item("C")}));
    EXPECT_FALSE(rows.open(1, {item("again")})); // an open folder does not open twice
    ASSERT_TRUE(rows.open(2, {item("Deep")}));
    EXPECT_EQ(paths(rows), (QStringList{"0", "1", "1,0", "1,0,0", "1,1", "2"}));
    EXPECT_EQ(rows.firstSelected(), 5);
    EXPECT_EQ(rows.openFolders(), (QList<int>{1, 2}));
    EXPECT_EQ(rows.itemAt(3).name, QStringLiteral("Deep"));
    EXPECT_EQ(rows.indexOfPath(QStringLiteral("1,1")), 4);

    EXPECT_EQ(rows.close(1), 3);
    EXPECT_EQ(paths(rows), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(rows.items().size(), 3);
    EXPECT_FALSE(rows.row(1).isOpen);
    EXPECT_EQ(rows.selectedRows(), QList<int>{2});
    EXPECT_EQ(rows.topLevelCount(), 3);
    EXPECT_FALSE(rows.open(0, {item("x")})); // a plain row has nothing to open
    EXPECT_EQ(rows.row(7).path, QString());
}

// A filtered view: the rows given keep the paths their items have in the file, with gaps between them; an
// open folder shows only the rows given below it, and opening a closed one shows all of its items.
TEST(TreeRows, SetRowsKeepsTheFilesPathsAndOpensOnlyWhatIsGiven)
{
    using F = SmallMacroFile;
    const F file({F::macro("A"), F::menu("Menu", {F::macro("x"), F::macro("y"), F::macro("z")}),
                  F::menu("Closed", {F::macro("p"), F::macro("q")}), F::macro("B")});
    const int menu = file.at("Menu"), closed = file.at("Closed");
    TreeRows rows;
    rows.setTopLevel({item("stale")});
    rows.setSelected(0, true);
    rows.setRows(file.tree(),
                 {{menu, true}, {file.at("Menu/z"), false}, {closed, false}, {file.at("B"), false}});
    EXPECT_EQ(paths(rows), (QStringList{"1", "1,2", "2", "3"}));
    EXPECT_TRUE(rows.row(0).isOpen);
    EXPECT_TRUE(rows.row(2).isFolder);
    EXPECT_FALSE(rows.row(2).isOpen);
    EXPECT_EQ(rows.itemAt(1).name, QStringLiteral("z"));
    EXPECT_EQ(rows.items().size(), 4);
    EXPECT_EQ(rows.topLevelCount(), 3);
    EXPECT_TRUE(rows.selectedRows().isEmpty());
    EXPECT_EQ(rows.openFolders(), QList<int>{0});

    ASSERT_TRUE(rows.open(2, {item("p"), item("q")}));
    EXPECT_EQ(paths(rows), (QStringList{"1", "1,2", "2", "2,0", "2,1", "3"}));
    EXPECT_EQ(rows.close(0), 1);
    EXPECT_EQ(paths(rows), (QStringList{"1", "2", "2,0", "2,1", "3"}));
}
