#include "browser/TreeRows.h"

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
