#include "browser/MacroItemTree.h"
#include "browser/ViewRows.h"
#include "support/QtPrinters.h"
#include "support/SmallMacroFile.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

namespace
{

using F = SmallMacroFile;

// Depth first, each submenu's items right after it, with the row paths the browsers use.
TEST(MacroItemTree, ReadsEveryItemDepthFirstWithRowPaths)
{
    const F file({F::macro("A"), F::menu("Menu", {F::menu("Inner", {F::macro("Deep")}), F::macro("C")}),
                  F::separator(), F::menu("Empty", {})});
    const MacroItemTree& tree = file.tree();
    ASSERT_EQ(tree.size(), 7);
    QStringList paths;
    for (int i = 0; i < tree.size(); ++i)
        paths << tree.node(i).path;
    EXPECT_EQ(paths, (QStringList{"0", "1", "1,0", "1,0,0", "1,1", "2", "3"}));
    EXPECT_EQ(tree.node(3).parent, 2);
    EXPECT_EQ(tree.node(1).end, 5);
    EXPECT_EQ(tree.node(6).end, 7);
    EXPECT_EQ(tree.children(-1), (QList<int>{0, 1, 5, 6}));
    EXPECT_EQ(tree.children(1), (QList<int>{2, 4}));
    EXPECT_EQ(tree.children(6), QList<int>());
    EXPECT_EQ(tree.namePath(3), (QStringList{"Menu", "Inner", "Deep"}));
    EXPECT_EQ(tree.macroCount(), 3);
    EXPECT_FALSE(tree.isMacro(5)); // the separator
}

// TeXShop's LaTeX set holds 137 items: 111 macros, 18 submenus and 8 separators.
TEST(MacroItemTree, ReadsAllOfTeXShopsLatexSet)
{
    SKIP_WITHOUT_TEXSHOP_FILES();
    MacroDocument document;
    ASSERT_TRUE(document.loadFile(TestSandbox::fixture(QStringLiteral("Macros_Latex.plist"))));
    const MacroItemTree tree = MacroItemTree::read(document.rootNode());
    int submenus = 0;
    int separators = 0;
    for (int i = 0; i < tree.size(); ++i) {
        submenus += tree.node(i).item.isFolder ? 1 : 0;
        separators += tree.node(i).item.isSeparator() ? 1 : 0;
    }
    EXPECT_EQ(tree.size(), 137);
    EXPECT_EQ(tree.macroCount(), 111);
    EXPECT_EQ(submenus, 18);
    EXPECT_EQ(separators, 8);
    EXPECT_EQ(tree.children(-1).size(), 33);
}

// Nothing below a hidden or closed item is listed, whatever its own state says.
TEST(ViewRows, ListsOnlyBelowOpenSubmenus)
{
    using Show = ViewRows::Show;
    const F file({F::macro("A"), F::menu("Open", {F::macro("B"), F::macro("Hidden")}),
                  F::menu("Closed", {F::macro("C")}), F::menu("Gone", {F::macro("D")}),
                  F::macro("E", "", "")});
    // Nodes: A, Open, B, Hidden, Closed, C, Gone, D, E.
    const QList<Show> show{Show::Shown, Show::Open,   Show::Shown, Show::Hidden, Show::Shown,
                           Show::Shown, Show::Hidden, Show::Shown, Show::Open};
    const QList<ViewRows::Row> rows = ViewRows::rows(file.tree(), show);
    EXPECT_EQ(rows, (QList<ViewRows::Row>{{0, false}, {1, true}, {2, false}, {4, false}, {8, false}}));
}

} // namespace
