#include "WindowHarness.h"

#include "browser/MacroTree.h"
#include "ui/MainWindow.h"
#include "ui/SidePane.h"

#include <QFile>
#include <QLineEdit>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace
{

using W = WindowHarness;

QStringList rowTexts(const MacroTree* tree)
{
    QStringList texts;
    for (int i = 0; i < tree->rowCount(); ++i)
        texts << tree->rowText(i);
    return texts;
}

QStringList selectedTexts(const MacroTree* tree)
{
    QStringList texts;
    for (int i = 0; i < tree->rowCount(); ++i) {
        if (tree->isRowSelected(i))
            texts << tree->rowText(i);
    }
    return texts;
}

void select(MacroTree* tree, const QList<int>& rows)
{
    tree->clearSelection();
    QTreeWidgetItemIterator it(tree);
    for (int i = 0; *it; ++it, ++i)
        (*it)->setSelected(rows.contains(i));
}

struct ViewCase {
    const char* name;
    QList<int> open;     // rows opened before the drag, top down
    QList<int> selected; // rows dragged
    int gap;
    QStringList rows;         // what the tree shows afterwards
    QStringList selectedRows; // and which of them are selected
};

class RearrangeView : public ::testing::TestWithParam<ViewCase>
{
};

// After a move the submenus that were open are open where they now stand, and the moved rows are
// the selected ones, even when the move shifted every row below it.
TEST_P(RearrangeView, OpenSubmenusAndTheMovedRowsFollowTheMove)
{
    const ViewCase& c = GetParam();
    // A, B, the submenu Menu (x, y), C, the submenu Other (z).
    const QByteArray text = W::plist(
        {W::macro(QStringLiteral("A")), W::macro(QStringLiteral("B")),
         W::submenu(QStringLiteral("Menu"), {W::macro(QStringLiteral("x")), W::macro(QStringLiteral("y"))}),
         W::macro(QStringLiteral("C")),
         W::submenu(QStringLiteral("Other"), {W::macro(QStringLiteral("z"))})});
    W h(W::Options(), {{"Macros_LaTeX.plist", text}});
    QFile::remove(h.plisterPath());
    ASSERT_TRUE(QFile::copy(QStringLiteral(BRANWICK_PLISTER_TOOL), h.plisterPath()));
    MacroTree* tree = h.window->leftPane().tree();
    for (int r : c.open)
        tree->setRowExpanded(r, true);
    select(tree, c.selected);

    emit tree->rearrangeRequested(c.gap);

    EXPECT_TRUE(h.sandbox.dialogs.messages.isEmpty()) << h.sandbox.dialogs.messages.join('|').toStdString();
    EXPECT_EQ(rowTexts(tree), c.rows);
    EXPECT_EQ(selectedTexts(tree), c.selectedRows);
    // The fields show the first moved row where it now stands.
    EXPECT_EQ(h.window->leftPane().nameField()->text(), c.selectedRows.first());
    EXPECT_EQ(h.window->leftPane().shownItem().path,
              tree->treeRow(static_cast<int>(rowTexts(tree).indexOf(c.selectedRows.first()))).path);
}

const ViewCase viewCases[] = {
    // Rows 0 A, 1 B, 2 Menu, 3 x, 4 y, 5 C, 6 Other: A and B into Menu between x and y.
    {"TwoRowsIntoAnOpenSubmenu", {2}, {0, 1}, 4, {"Menu", "x", "A", "B", "y", "C", "Other"}, {"A", "B"}},
    // Rows 0 A, 1 B, 2 Menu, 3 x, 4 y, 5 C, 6 Other, 7 z: C to the top; both submenus stay open.
    {"OneRowUpAboveOpenSubmenus", {4, 2}, {5}, 0, {"C", "A", "B", "Menu", "x", "y", "Other", "z"}, {"C"}},
    // Rows 0 A, 1 B, 2 Menu, 3 x, 4 y, 5 C, 6 Other: the open Menu itself to the end.
    {"AnOpenSubmenuToTheEnd", {2}, {2}, 7, {"A", "B", "C", "Other", "Menu", "x", "y"}, {"Menu"}},
    // Rows 0 A, 1 B, 2 Menu, 3 x, 4 y, 5 C, 6 Other, 7 z: y out of Menu into Other, first.
    {"OutOfOneSubmenuIntoAnother", {4, 2}, {4}, 7, {"A", "B", "Menu", "x", "C", "Other", "y", "z"}, {"y"}},
    // Rows 0 A, 1 B, 2 Menu, 3 x, 4 y, 5 C, 6 Other, 7 z: the open Menu into the open Other, first; the
    // moved Menu stays open inside Other, which has to open before it.
    {"AnOpenSubmenuIntoALaterOpenSubmenu",
     {2, 6},
     {2},
     7,
     {"A", "B", "C", "Other", "Menu", "x", "y", "z"},
     {"Menu"}},
};

INSTANTIATE_TEST_SUITE_P(Moves, RearrangeView, ::testing::ValuesIn(viewCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
