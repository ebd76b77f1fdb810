// The rearrange planner on worked examples: hand-made drops with the commands they must give, rows that
// form no tree, the grouping of the selected rows, and where the drop indicator goes.
#include "RearrangeDrops.h"

#include "browser/RearrangePlan.h"

#include <gtest/gtest.h>

namespace
{

using Value = RearrangeDrops::Value;
using VisibleRow = RearrangeDrops::VisibleRow;
using D = RearrangeDrops;

// One case of the planner table: the rows as parseRows tokens, the gap, and what the plan must
// say; folder is "" for the top level.
struct PlannedDrop {
    const char* name;
    QStringList rows;
    int gap;
    QString folder; // the destination folder's row path, or "refused"
    int position;
    QStringList commands; // "copy SOURCE INDEX CONTAINER" or "delete PATH"
    QStringList order;    // the destination folder afterwards, by row paths before the move
};

// Marks a drop the planner must refuse; position, commands and order then go unchecked.
const QString refused = QStringLiteral("refused");

// gtest prints a parameter through this overload, so failures show only the case's name.
void PrintTo(const PlannedDrop& drop, std::ostream* out)
{
    *out << drop.name;
}

// In UpWithinTheTopLevel the copy to index 1 pushes the original from 2 to 3, hence delete
// /submenu/3; in DownWithinTheTopLevel the copy lands after it, so the original stays at 1. In
// AboveTheFirstRowKeepsTheOrderOfSeveralRows item 3 goes to 0 first, then item 2, shifted to 3 by
// that copy, also goes to 0, leaving 2, 3 in list order.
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
     {"copy /submenu/0 4 /submenu/", "delete /submenu/0", "copy /submenu/1/submenu/1 4 /submenu/",
      "delete /submenu/1/submenu/1"},
     {"1", "2", "3", "0", "2,1"}},
    {"OtherRowBelowBehindASameFolderRowBelow",
     {"0", "1", "2O", "2,0*", "3*"},
     0,
     "",
     0,
     {"copy /submenu/3 0 /submenu/", "delete /submenu/4", "copy /submenu/3/submenu/0 0 /submenu/",
      "delete /submenu/4/submenu/0"},
     {"2,0", "3", "0", "1", "2"}},
    {"OtherRowsBelowFollowTheirOwnCopies",
     {"0", "1", "2*", "3O", "3,0*", "3,1*", "4"},
     1,
     "",
     1,
     {"copy /submenu/2 1 /submenu/", "delete /submenu/3", "copy /submenu/3/submenu/1 2 /submenu/",
      "delete /submenu/4/submenu/1", "copy /submenu/4/submenu/0 2 /submenu/", "delete /submenu/5/submenu/0"},
     {"0", "2", "3,0", "3,1", "1", "3", "4"}},
    {"RowRightBelowTheGapCountsAsBelow",
     {"0", "1*", "2", "3*", "4", "5*"},
     3,
     "",
     3,
     {"copy /submenu/5 3 /submenu/", "delete /submenu/6", "copy /submenu/4 3 /submenu/", "delete /submenu/5",
      "copy /submenu/1 3 /submenu/", "delete /submenu/1"},
     {"0", "2", "1", "3", "5", "4"}},
    {"OpenSubmenuJustBelowItsOwnRow", {"0", "1O*", "1,0", "1,1", "2"}, 2, refused, 0, {}, {}},
    {"OpenSubmenuBetweenItsOwnChildren", {"0", "1O*", "1,0", "1,1", "2"}, 3, refused, 0, {}, {}},
    {"OpenSubmenuIntoTheGapAboveItsOwnRow",
     {"0", "1O*", "1,0", "1,1", "2"},
     1,
     "",
     2,
     {"copy /submenu/1 2 /submenu/", "delete /submenu/1"},
     {"0", "1", "2"}},
    {"OpenSubmenuRightAfterItsLastChild",
     {"0", "1O*", "1,0", "1,1", "2"},
     4,
     "",
     2,
     {"copy /submenu/1 2 /submenu/", "delete /submenu/1"},
     {"0", "1", "2"}},
    {"OpenSubmenuAfterItsNestedLastRowGoesAfterItself",
     {"0O*", "0,0O", "0,0,0", "1"},
     3,
     "",
     1,
     {"copy /submenu/0 1 /submenu/", "delete /submenu/0"},
     {"0", "1"}},
    {"OpenSubmenuAndARowBelowRightAfterItsLastChild",
     {"0", "1O*", "1,0", "1,1", "2", "3*"},
     4,
     "",
     2,
     {"copy /submenu/3 2 /submenu/", "delete /submenu/4", "copy /submenu/1 2 /submenu/", "delete /submenu/1"},
     {"0", "1", "3", "2"}},
    {"IntoASubmenuInsideAMovedOne", {"0O*", "0,0O", "0,0,0", "1"}, 2, refused, 0, {}, {}},
    {"AfterALastChildOfAnUnselectedSubmenuInsideAMovedOne",
     {"0O*", "0,0O", "0,0,0", "0,1", "1"},
     3,
     refused,
     0,
     {},
     {}},
    {"MovedRowsOfSeveralFoldersKeepListOrder",
     {"0O", "0,0*", "0,1", "1*", "2"},
     3,
     "0",
     2,
     {"copy /submenu/0/submenu/0 2 /submenu/0/submenu/", "delete /submenu/0/submenu/0",
      "copy /submenu/1 2 /submenu/0/submenu/", "delete /submenu/1"},
     {"0,1", "0,0", "1"}},
    {"NothingSelected", {"0", "1"}, 1, refused, 0, {}, {}},
    {"GapBeyondTheLastRow", {"0*", "1"}, 3, refused, 0, {}, {}},
};

class RearrangePlanTable : public ::testing::TestWithParam<PlannedDrop>
{
protected:
    // The fixture is built anew for each test, so every case writes its file into its own scratch
    // folder.
    const std::unique_ptr<QTemporaryDir> folder = D::scratchFolder();
};

TEST_P(RearrangePlanTable, PlansTheDropAndPlisterCarriesItOut)
{
    const PlannedDrop& drop = GetParam();
    const QList<VisibleRow> rows = D::parseRows(drop.rows);
    const QString file = folder->filePath("Macros_Drag.plist");
    // The plan is composed before the file exists, from the rows and the file path.
    const RearrangePlan plan = RearrangePlan::compose(D::planRows(rows), file, drop.gap);

    // A refused case must give a reason and no commands.
    if (drop.folder == refused) {
        EXPECT_TRUE(plan.isRefused());
        EXPECT_FALSE(plan.refusal().isEmpty());
        EXPECT_TRUE(plan.commands().isEmpty());
    } else {
        ASSERT_FALSE(plan.isRefused()) << plan.refusal().toStdString();
        EXPECT_EQ(plan.destination().folder, drop.folder);
        EXPECT_EQ(plan.destination().position, drop.position);
        QStringList commands;
        // Commands are shortened against file so the table can list them without the scratch path.
        for (const QStringList& command : plan.commands())
            commands.append(D::shortForm(command, file));
        EXPECT_EQ(commands, drop.commands);
        EXPECT_EQ(plan.resultingOrder(), drop.order);
    }

    // The file is built from the rows and must read back equal to the tree, so the run starts from
    // the state the rows describe; checkDrop then composes the plan again and holds its result
    // against the model.
    const Value root = D::treeOf(rows);
    D::writePlist(file, root);
    ASSERT_TRUE(PlistReference::read(file) == root);
    D::checkDrop(file, root, rows, drop.gap);
}

INSTANTIATE_TEST_SUITE_P(RearrangeDrops, RearrangePlanTable, ::testing::ValuesIn(plannedDrops),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RearrangePlanRefusal, RowsThatAreNoTreeAreRefused)
{
    // Each list breaks one rule of a visible tree, and compose must refuse it with no commands.
    const QList<QStringList> lists = {
        {"0", "2*"},         // a position skipped
        {"1*"},              // the top level not starting at 0
        {"0", "0,0*"},       // a child of a plain row
        {"0F", "0,0*"},      // a child of a closed folder
        {"0O", "1", "0,0*"}, // a child after its folder's rows ended
        {"0", "0", "1*"},    // a row twice
    };
    for (const QStringList& tokens : lists) {
        const RearrangePlan plan = RearrangePlan::compose(D::planRows(D::parseRows(tokens)), "/m.plist", 0);
        EXPECT_TRUE(plan.isRefused()) << tokens.join(' ').toStdString();
        EXPECT_TRUE(plan.commands().isEmpty()) << tokens.join(' ').toStdString();
    }
    // parseRows reads only digits and commas, so the unreadable path "1,x" is set directly on the
    // planner row.
    QList<RearrangePlan::Row> unreadable = D::planRows(D::parseRows({"0", "1*"}));
    unreadable[1].path = "1,x";
    EXPECT_TRUE(RearrangePlan::compose(unreadable, "/m.plist", 0).isRefused());
}

TEST(RearrangePlanGroups, SortsTheSelectedRowsAroundTheGap)
{
    // Destination: the top level at 3, right after item 2; row 3 lies right below the gap.
    const QList<VisibleRow> rows = D::parseRows({"0*", "1O", "1,0*", "2", "3*", "4O", "4,0*", "5*"});
    // Gap 4 lies below row "2", a plain top-level row, so the destination is the top level at
    // position 3.
    const RearrangePlan plan = RearrangePlan::compose(D::planRows(rows), "/m.plist", 4);

    ASSERT_FALSE(plan.isRefused());
    // Above the gap means a list index below it; the moved rows stand in list order.
    EXPECT_EQ(plan.sameFolderAbove(), (QList<int>{0}));
    // These hold the items' indices in the folder: the rows of items 3 and 5 are at list indices 4
    // and 7.
    EXPECT_EQ(plan.sameFolderBelow(), (QList<int>{3, 5}));
    EXPECT_EQ(plan.otherAbove(), (QStringList{"1,0"}));
    EXPECT_EQ(plan.otherBelow(), (QStringList{"4,0"}));
    // Top-level items 1, 2 and 4 remain; two stand before position 3, so the block 0, 1,0, 3, 4,0,
    // 5 goes in at index 2 and 4 follows it.
    EXPECT_EQ(plan.resultingOrder(), (QStringList{"1", "2", "0", "1,0", "3", "4,0", "5", "4"}));
}

// Where the drop indicator goes.

struct IndicatorCase {
    const char* name;
    QStringList rows;
    int gap;
    // folderRow is the list index of the receiving folder's row, -1 for the top level; rowAbove is
    // the list row the gap follows, -1 at the top.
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
    const QList<RearrangePlan::Row> rows = D::planRows(D::parseRows(expected.rows));
    const RearrangePlan::Destination to = RearrangePlan::destinationFor(rows, expected.gap);

    ASSERT_TRUE(to.accepted()) << to.refusal.toStdString();
    EXPECT_EQ(to.folderRow, expected.folderRow);
    // The folder path must be that row's path, or empty for the top level.
    EXPECT_EQ(to.folder, expected.folderRow < 0 ? QString() : rows[expected.folderRow].path);
    EXPECT_EQ(to.position, expected.position);
    EXPECT_EQ(to.rowAbove, expected.rowAbove);
}

// In EndOfANestedSubmenu the gap after row 0,1,1 ends folder 0,1 (list row 2) at position 2; in
// RightAfterTheLastChildOfAnOpenSelectedSubmenu the gap after 0,1,0 leaves selected folder 0,1, so
// the drop goes to folder 0 (row 0) at 2; DirectlyAboveTheFirstSelectedRow keeps row 2 in place at
// position 3.
const QList<IndicatorCase> indicatorCases = {
    {"TopOfTheList", {"0", "1*"}, 0, -1, 0, -1},
    {"EndOfTheList", {"0*", "1"}, 2, -1, 2, 1},
    {"FirstChildOfAnOpenSubmenu", {"0", "1O", "1,0", "2*"}, 2, 1, 0, 1},
    {"EndOfANestedSubmenu", {"0O", "0,0*", "0,1O", "0,1,0", "0,1,1", "1"}, 5, 2, 2, 4},
    {"AfterAClosedSubmenuInsideAnOpenOne", {"0O", "0,0F", "0,1", "1*"}, 2, 0, 1, 1},
    {"DirectlyAboveTheFirstSelectedRow", {"0", "1", "2*", "3"}, 2, -1, 3, 2},
    {"DirectlyAboveAnOpenFirstSelectedSubmenu", {"0", "1O*", "1,0", "2"}, 1, -1, 2, 1},
    {"RightAfterTheLastChildOfAnOpenSelectedSubmenu", {"0O", "0,0", "0,1O*", "0,1,0", "1"}, 4, 0, 2, 3},
    {"RightAfterAnEmptyOpenSelectedSubmenu", {"0", "1O*", "2*"}, 2, -1, 2, 1},
};

// Each case is registered under its name field, so a failure names the case.
INSTANTIATE_TEST_SUITE_P(RearrangeGaps, RearrangeIndicator, ::testing::ValuesIn(indicatorCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
