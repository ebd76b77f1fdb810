// The rearrange planner on drops onto a submenu's row, open or closed: the rows go after its last item.
#include "RearrangeDrops.h"

#include "browser/RearrangePlan.h"

#include <gtest/gtest.h>

namespace
{

using Value = RearrangeDrops::Value;
using VisibleRow = RearrangeDrops::VisibleRow;
using D = RearrangeDrops;

// Sentinel for the folder column of a case the planner must refuse; in such a case the position,
// commands and order columns are not compared.
const QString refused = QStringLiteral("refused");

// Drops onto the row of a submenu, which put the rows after its last item.
struct DropInto {
    const char* name;
    QStringList rows;
    // Index, among the visible rows, of the submenu row that receives the drop.
    int folderRow;
    QString folder; // the destination folder's row path, or "refused"
    // Index inside the receiving submenu where the moved rows begin. treeOf gives every closed
    // folder two items, so dropping onto a closed folder expects 2.
    int position;
    // Expected commands in their short form, compared in their exact order.
    QStringList commands;
    // The receiving submenu's items after the move, named by their row paths before it.
    QStringList order;
};

// Lets gtest name a failing case by its name field instead of printing the struct's bytes.
void PrintTo(const DropInto& drop, std::ostream* out)
{
    *out << drop.name;
}

// In the first case, row 1 is a closed folder. Row 0 goes after the folder's two items at position
// 2, which gives the order 1,0 1,1 0.
const QList<DropInto> dropsInto = {
    {"AClosedSubmenuTakesTheRowsAfterItsItems",
     {"0*", "1F", "2"},
     1,
     "1",
     2,
     {"copy /submenu/0 2 /submenu/1/submenu/", "delete /submenu/0"},
     {"1,0", "1,1", "0"}},
    {"AnOpenSubmenuTakesTheRowsAfterItsLastChild",
     {"0O", "0,0", "0,1", "1*"},
     0,
     "0",
     2,
     {"copy /submenu/1 2 /submenu/0/submenu/", "delete /submenu/1"},
     {"0,0", "0,1", "1"}},
    {"AChildToTheEndOfItsOwnSubmenu",
     {"0O", "0,0*", "0,1"},
     0,
     "0",
     2,
     {"copy /submenu/0/submenu/0 2 /submenu/0/submenu/", "delete /submenu/0/submenu/0"},
     {"0,1", "0,0"}},
    {"RowsOfSeveralFoldersInListOrder",
     {"0*", "1O", "1,0*", "1,1", "2F", "3*"},
     4,
     "2",
     2,
     {"copy /submenu/3 2 /submenu/2/submenu/", "delete /submenu/3",
      "copy /submenu/1/submenu/0 2 /submenu/2/submenu/", "copy /submenu/0 2 /submenu/2/submenu/",
      "delete /submenu/1/submenu/0", "delete /submenu/0"},
     {"2,0", "2,1", "0", "1,0", "3"}},
    {"ASelectedSubmenuIntoItself", {"0", "1F*"}, 1, refused, 0, {}, {}},
    {"IntoASubmenuInsideASelectedOne", {"0O*", "0,0F"}, 1, refused, 0, {}, {}},
    {"OntoAPlainRow", {"0*", "1"}, 1, refused, 0, {}, {}},
    {"NothingSelected", {"0F", "1"}, 0, refused, 0, {}, {}},
};

class RearrangeIntoTable : public ::testing::TestWithParam<DropInto>
{
protected:
    // Each test gets its own temporary folder, removed together with the fixture.
    const std::unique_ptr<QTemporaryDir> folder = D::scratchFolder();
};

TEST_P(RearrangeIntoTable, PlansTheDropAndPlisterCarriesItOut)
{
    const DropInto& drop = GetParam();
    const QList<VisibleRow> rows = D::parseRows(drop.rows);
    const QString file = folder->filePath("Macros_Drag.plist");
    const RearrangePlan plan = RearrangePlan::composeInto(D::planRows(rows), file, drop.folderRow);

    // A refused case must also be refused by destinationInto alone, from the rows and target row
    // without any file.
    if (drop.folder == refused) {
        EXPECT_TRUE(plan.isRefused());
        EXPECT_FALSE(plan.refusal().isEmpty());
        EXPECT_FALSE(RearrangePlan::destinationInto(D::planRows(rows), drop.folderRow).accepted());
    } else {
        ASSERT_FALSE(plan.isRefused()) << plan.refusal().toStdString();
        EXPECT_EQ(plan.destination().folder, drop.folder);
        EXPECT_EQ(plan.destination().folderRow, drop.folderRow);
        EXPECT_EQ(plan.destination().position, drop.position);
        QStringList commands;
        for (const QStringList& command : plan.commands())
            commands.append(D::shortForm(command, file));
        EXPECT_EQ(commands, drop.commands);
        EXPECT_EQ(plan.resultingOrder(), drop.order);
    }

    // In both branches the same rows build a tree that is written to the file. checkDropInto then
    // gets the file, the tree, the rows and the target row.
    const Value root = D::treeOf(rows);
    D::writePlist(file, root);
    D::checkDropInto(file, root, rows, drop.folderRow);
}

INSTANTIATE_TEST_SUITE_P(RearrangeDropsInto, RearrangeIntoTable, ::testing::ValuesIn(dropsInto),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
