/*
 * Tests how SiblingMove::plan swaps a selected run of sibling rows with the neighbour beyond it.
 * Each case selects paths in one fixed tree and asks for a move up or down. It then checks whether
 * the plan is refused, and where the named rows end up, with children travelling along with their
 * submenu.
 */
#include "browser/SiblingMove.h"

#include <gtest/gtest.h>

namespace
{

using Row = RearrangePlan::Row;

// Rows: 0, 1 (open submenu: 1,0 and 1,1), 2, 3; the rows listed in selected are selected.
QList<Row> rowsWith(const QStringList& selected)
{
    QList<Row> rows = {{"0"}, {"1", true, true}, {"1,0"}, {"1,1"}, {"2"}, {"3"}};
    // Every row's flag is overwritten, so any path missing from selected ends up unselected.
    for (Row& row : rows)
        row.isSelected = selected.contains(row.path);
    return rows;
}

struct MoveCase {
    const char* name;
    QStringList selected;
    bool down;
    bool refused;
    QList<std::pair<QString, QString>> after; // row path before -> after the move
};

void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

class SiblingMoves : public ::testing::TestWithParam<MoveCase>
{
};

TEST_P(SiblingMoves, SwapTheNeighbourAcrossTheRunOrRefuse)
{
    const MoveCase& c = GetParam();
    const SiblingMove move = SiblingMove::plan(rowsWith(c.selected), QStringLiteral("F"), c.down);
    ASSERT_EQ(move.isRefused(), c.refused) << move.refusal().toStdString();
    // A refused plan must carry no commands, and an accepted one must carry at least one.
    EXPECT_EQ(move.commands().isEmpty(), c.refused);
    for (const auto& [before, after] : c.after)
        EXPECT_EQ(move.pathAfter(before), after) << before.toStdString();
}

// In RunDown, rows 1 and 2 move down past 3, so 3 becomes 1 and 1,0 follows its parent to 2,0. Gap
// selects 0 and 2, which are not adjacent, and TwoLevels mixes a top row with a submenu row; both
// are expected to be refused.
INSTANTIATE_TEST_SUITE_P(
    Moves, SiblingMoves,
    ::testing::Values(
        MoveCase{"UpAtTop", {"2"}, false, false, {{"2", "1"}, {"1", "2"}, {"1,0", "2,0"}, {"0", "0"}}},
        MoveCase{"DownPastOpenSubmenu", {"0"}, true, false, {{"0", "1"}, {"1", "0"}, {"1,1", "0,1"}}},
        MoveCase{
            "RunDown", {"1", "1,0", "2"}, true, false, {{"1", "2"}, {"2", "3"}, {"3", "1"}, {"1,0", "2,0"}}},
        MoveCase{"InsideSubmenu", {"1,1"}, false, false, {{"1,1", "1,0"}, {"1,0", "1,1"}, {"1", "1"}}},
        MoveCase{"FirstUp", {"0"}, false, true, {{"0", "0"}}}, MoveCase{"LastDown", {"3"}, true, true, {}},
        MoveCase{"LastInSubmenuDown", {"1,1"}, true, true, {}}, MoveCase{"Gap", {"0", "2"}, true, true, {}},
        MoveCase{"TwoLevels", {"0", "1,0"}, true, true, {}}, MoveCase{"Nothing", {}, false, true, {}}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

} // namespace
