#include "browser/MacroDifferences.h"
#include "support/QtPrinters.h"
#include "support/SmallMacroFile.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

#include <cctype>

namespace
{

using F = SmallMacroFile;
using Verdict = MacroDifferences::Verdict;

struct DiffCase {
    const char* label;
    QStringList left;
    QStringList right;
    // Each side's rows with the view on: "*" changed, "+" only on this side, "~" a submenu shown open
    // because it holds differences.
    QStringList leftRows;
    QStringList rightRows;
};

void PrintTo(const DiffCase& c, std::ostream* os)
{
    *os << c.label;
}

QString mark(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Changed:
        return QStringLiteral(" *");
    case Verdict::OnlyHere:
        return QStringLiteral(" +");
    case Verdict::HoldsDifferences:
        return QStringLiteral(" ~");
    default:
        return QStringLiteral(" ?"); // a row that should not show
    }
}

QStringList describe(const F& file, const MacroDifferences::Side& side)
{
    return file.describe(side.rows, [&](const ViewRows::Row& row) {
        const Verdict verdict = side.verdicts.at(row.node);
        // An open row must be a submenu holding differences, and every such submenu shows open.
        const bool openAsItShould = row.isOpen == (verdict == Verdict::HoldsDifferences);
        return mark(verdict) + (openAsItShould ? QString() : QStringLiteral(" (open?)"));
    });
}

class Differences : public ::testing::TestWithParam<DiffCase>
{
};

const QString e = QStringLiteral("\\emph{#SEL#}");

INSTANTIATE_TEST_SUITE_P(
    Cases, Differences,
    ::testing::Values(
        DiffCase{"identical",
                 {F::macro("A", "a"), F::menu("M", {F::macro("B", "b", "B+ShiftKey")})},
                 {F::macro("A", "a"), F::menu("M", {F::macro("B", "b", "B+ShiftKey")})},
                 {},
                 {}},
        DiffCase{"content changed",
                 {F::macro("Emph", e), F::macro("Bold", "\\textbf{}")},
                 {F::macro("Emph", "\\textit{#SEL#}"), F::macro("Bold", "\\textbf{}")},
                 {"Emph *"},
                 {"Emph *"}},
        DiffCase{"shortcut only",
                 {F::macro("Emph", e, "E+ShiftKey")},
                 {F::macro("Emph", e, "E")},
                 {"Emph *"},
                 {"Emph *"}},
        DiffCase{"shortcut gone",
                 {F::macro("Emph", e, "E+ShiftKey")},
                 {F::macro("Emph", e)},
                 {"Emph *"},
                 {"Emph *"}},
        // The same shortcut written two ways, and a blank one against none, are no difference.
        DiffCase{"shortcut spelt differently",
                 {F::macro("Emph", e, "e+ShiftKey"), F::macro("Bold", "b", " ")},
                 {F::macro("Emph", e, "E+ShiftKey"), F::macro("Bold", "b")},
                 {},
                 {}},
        DiffCase{"only on one side",
                 {F::macro("A", "a"), F::macro("New", "n")},
                 {F::macro("A", "a")},
                 {"New +"},
                 {}},
        // Several items of one name under one path pair up in order.
        DiffCase{"duplicates pair in order",
                 {F::macro("A", "1"), F::macro("A", "2")},
                 {F::macro("A", "1")},
                 {"A +"},
                 {}},
        DiffCase{"duplicates swapped",
                 {F::macro("A", "1"), F::macro("A", "2")},
                 {F::macro("A", "2"), F::macro("A", "1")},
                 {"A *", "A *"},
                 {"A *", "A *"}},
        // Order at one level does not matter; the path does.
        DiffCase{"reordered",
                 {F::macro("A", "a"), F::macro("B", "b")},
                 {F::macro("B", "b"), F::macro("A", "a")},
                 {},
                 {}},
        DiffCase{"moved into a submenu",
                 {F::macro("M", "m"), F::menu("Tools", {F::macro("T", "t")})},
                 {F::menu("Tools", {F::macro("T", "t"), F::macro("M", "m")})},
                 {"M +"},
                 {"Tools ~", "  M +"}},
        // A renamed submenu has no counterpart: shown closed, all of it new on each side.
        DiffCase{"renamed submenu",
                 {F::menu("Greek", {F::macro("alpha", "a")})},
                 {F::menu("Greek letters", {F::macro("alpha", "a")})},
                 {"Greek +"},
                 {"Greek letters +"}},
        DiffCase{"separators take no part",
                 {F::separator(), F::macro("A", "a"), F::separator(), F::menu("M", {F::separator()})},
                 {F::macro("A", "a"), F::menu("M", {})},
                 {},
                 {}},
        // A macro and a submenu of one name are not counterparts.
        DiffCase{"macro against submenu",
                 {F::macro("Tables", "t")},
                 {F::menu("Tables", {})},
                 {"Tables +"},
                 {"Tables +"}},
        // Only the differing items of a submenu show, and every submenu on their path opens.
        DiffCase{
            "deep change",
            {F::menu("A", {F::macro("same", "s"), F::menu("B", {F::macro("c", "1"), F::macro("d", "d")})})},
            {F::menu("A", {F::macro("same", "s"), F::menu("B", {F::macro("c", "2"), F::macro("d", "d")})})},
            {"A ~", "  B ~", "    c *"},
            {"A ~", "  B ~", "    c *"}},
        DiffCase{"mixed",
                 {F::macro("Top", "t"),
                  F::menu("M", {F::macro("x", "1"), F::macro("y", "y"), F::macro("z", "z")}),
                  F::menu("Mine", {F::macro("q", "q")})},
                 {F::menu("M", {F::macro("y", "y"), F::macro("x", "2"), F::macro("w", "w")}),
                  F::macro("Top", "t"), F::macro("Theirs", "t")},
                 {"M ~", "  x *", "  z +", "Mine +"},
                 {"M ~", "  x *", "  w +", "Theirs +"}}),
    [](const auto& info) {
        std::string name = info.param.label;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_P(Differences, EachSideShowsWhatDiffersFromItsOwnItems)
{
    const F left(GetParam().left);
    const F right(GetParam().right);
    const MacroDifferences found = MacroDifferences::compare(left.tree(), right.tree());
    EXPECT_EQ(describe(left, found.left()), GetParam().leftRows);
    EXPECT_EQ(describe(right, found.right()), GetParam().rightRows);
}

// Counterparts point both ways; verdicts cover every node, those inside a closed new submenu too.
TEST(MacroDifferences, VerdictsAndCounterpartsForEveryNode)
{
    const F left({F::macro("A", "a"), F::separator(), F::menu("New", {F::macro("inner", "i")}),
                  F::menu("M", {F::macro("b", "1")})});
    const F right({F::menu("M", {F::macro("b", "2")}), F::macro("A", "a")});
    const MacroDifferences found = MacroDifferences::compare(left.tree(), right.tree());
    const MacroDifferences::Side& l = found.left();
    EXPECT_EQ(l.verdicts, (QList<Verdict>{Verdict::Same, Verdict::NotCompared, Verdict::OnlyHere,
                                          Verdict::OnlyHere, Verdict::HoldsDifferences, Verdict::Changed}));
    EXPECT_EQ(l.counterparts, (QList<int>{right.at("A"), -1, -1, -1, right.at("M"), right.at("M/b")}));
    EXPECT_EQ(found.right().counterparts, (QList<int>{left.at("M"), left.at("M/b"), left.at("A")}));
    EXPECT_EQ(l.differing, 4);
    EXPECT_EQ(found.right().differing, 2);
    EXPECT_TRUE(MacroDifferences::differs(Verdict::HoldsDifferences));
    EXPECT_FALSE(MacroDifferences::differs(Verdict::NotCompared));
}

// TeXShop's LaTeX set against its 2.10 release: both sides find something, and what one side calls a
// change its counterpart calls a change too.
TEST(MacroDifferences, TeXShopsLatexSetAgainstItsPreviousRelease)
{
    SKIP_WITHOUT_TEXSHOP_FILES();
    MacroDocument newer;
    MacroDocument older;
    ASSERT_TRUE(newer.loadFile(TestSandbox::fixture(QStringLiteral("Macros_Latex.plist"))));
    ASSERT_TRUE(older.loadFile(TestSandbox::fixture(QStringLiteral("Macros_Latex-2.10.plist"))));
    const MacroItemTree left = MacroItemTree::read(newer.rootNode());
    const MacroItemTree right = MacroItemTree::read(older.rootNode());
    const MacroDifferences found = MacroDifferences::compare(left, right);
    EXPECT_GT(found.left().differing, 0);
    EXPECT_FALSE(found.left().rows.isEmpty());
    int same = 0;
    for (int i = 0; i < left.size(); ++i) {
        const int j = found.left().counterparts.at(i);
        if (j < 0)
            continue;
        EXPECT_EQ(found.right().counterparts.at(j), i);
        EXPECT_EQ(left.node(i).item.name, right.node(j).item.name);
        if (!left.node(i).item.isFolder) {
            EXPECT_EQ(found.left().verdicts.at(i), found.right().verdicts.at(j))
                << left.node(i).item.name.toStdString();
            same += found.left().verdicts.at(i) == Verdict::Same ? 1 : 0;
        }
    }
    EXPECT_GT(same, 0);
}

} // namespace
