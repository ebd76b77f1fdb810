#include "browser/MacroFind.h"
#include "support/QtPrinters.h"
#include "support/SmallMacroFile.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

namespace
{

using F = SmallMacroFile;

struct FoldCase {
    const char* text;
    const char* folded;
};

void PrintTo(const FoldCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class Folding : public ::testing::TestWithParam<FoldCase>
{
};

INSTANTIATE_TEST_SUITE_P(
    Texts, Folding,
    ::testing::Values(FoldCase{"\\SubSection{}", "\\subsection{}"}, FoldCase{"Ünïcödé Çafé", "unicode cafe"},
                      FoldCase{"e\u0301te\u0301", "ete"}, // already decomposed
                      FoldCase{"ΆΣΤΡΟ ς", "αστρο σ"},     // Greek accents, final sigma
                      FoldCase{"ﬁle…", "file..."},        // compatibility forms
                      FoldCase{"≥ ≠ ¬", "≥ =\u0338 ¬"},   // the stroke of a symbol stays
                      FoldCase{"𝐀b", "ab"},               // outside the 16-bit range
                      FoldCase{"Straße STRAẞE", "strasse strasse"}, FoldCase{"Ørsted øre", "orsted ore"},
                      FoldCase{"Łódź łza", "lodz lza"}, FoldCase{"Đakovo đak", "dakovo dak"},
                      FoldCase{"Æsop dæmon", "aesop daemon"}, FoldCase{"Œuvre cœur", "oeuvre coeur"},
                      FoldCase{"", ""}));

TEST_P(Folding, DropsCaseAndAccents)
{
    EXPECT_EQ(MacroFind::fold(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().folded));
}

// A small LaTeX-like set: two submenus, a separator, a top-level macro.
const QStringList smallSet{F::menu("Sections", {F::macro("Section", "\\section{#SEL#}"),
                                                F::macro("Subsection", "\\subsection{#SEL#}"),
                                                F::menu("Starred", {F::macro("Section*", "\\section*{}")})}),
                           F::menu("Greek", {F::macro("alpha", "\\alpha"), F::macro("Éta", "\\eta")}),
                           F::separator(),
                           F::macro("Bold", "\\textbf{#SEL#}"),
                           F::macro("Open quickly…", "--AppleScript"),
                           F::macro("Café", "caf\\'e"),
                           F::macro("Not equal", "≠"),
                           F::macro("Equals", "=")};

struct FindCase {
    const char* text;
    QStringList rows; // "+" marks a submenu shown open
    int found;
};

void PrintTo(const FindCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class Find : public ::testing::TestWithParam<FindCase>
{
};

INSTANTIATE_TEST_SUITE_P(
    Texts, Find,
    ::testing::Values(
        // Matches by content open the submenus on their paths, and only the matches show inside.
        FindCase{"subsection{", {"Sections +", "  Subsection"}, 1},
        FindCase{"#SEL#", {"Sections +", "  Section", "  Subsection", "Bold"}, 3},
        // Deeper: every submenu on the path opens.
        FindCase{"section*", {"Sections +", "  Starred +", "    Section*"}, 1},
        // A submenu matching by its own name shows closed, all its macros there to open and counted.
        FindCase{"greek", {"Greek"}, 2},
        // Counted to any depth: Section* lies in Starred, a submenu of the matching Sections.
        FindCase{"sections", {"Sections"}, 3},
        // Its own name matches and so do items below it: the path to them opens.
        FindCase{"SECTION", {"Sections +", "  Section", "  Subsection", "  Starred +", "    Section*"}, 3},
        // Letter case and accents either way.
        FindCase{"ETA", {"Greek +", "  Éta"}, 1}, FindCase{"cafe", {"Café"}, 1},
        FindCase{"CAFÉ", {"Café"}, 1}, FindCase{"...", {"Open quickly…"}, 1},
        // A symbol's stroke is no accent: "≠" is not found by "=", though "=" finds both.
        FindCase{"≠", {"Not equal"}, 1}, FindCase{"=", {"Not equal", "Equals"}, 2},
        // Separators never match.
        FindCase{"separ", {}, 0}, FindCase{"no such text", {}, 0},
        // An empty text filters nothing.
        FindCase{"",
                 {"Sections", "Greek", "Separator", "Bold", "Open quickly…", "Café", "Not equal", "Equals"},
                 10}));

TEST_P(Find, ShowsMatchesWithTheirPathsAndCounts)
{
    const F file(smallSet);
    const MacroFind find(file.tree());
    const MacroFind::Result result = find.apply(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(file.describe(result.rows, [](const ViewRows::Row& row) { return row.isOpen ? " +" : ""; }),
              GetParam().rows);
    EXPECT_EQ(result.macrosFound, GetParam().found);
    EXPECT_EQ(result.macros, 10);
    EXPECT_EQ(result.active, *GetParam().text != '\0');
}

TEST(MacroFind, MatchesOwnNameOrContentOnly)
{
    const F file(smallSet);
    const MacroFind find(file.tree());
    EXPECT_TRUE(find.matches(file.at("Sections/Subsection"), QStringLiteral("SUBSECTION{")));
    EXPECT_TRUE(find.matches(file.at("Greek/Éta"), QStringLiteral("eta")));
    EXPECT_FALSE(find.matches(file.at("Greek"), QStringLiteral("alpha"))); // only an item below holds it
    EXPECT_FALSE(find.matches(file.at("Separator"), QStringLiteral("Separator")));
}

TEST(MacroFind, CountText)
{
    EXPECT_EQ(MacroFind::countText(12, 111), QStringLiteral("12 of 111 macros"));
    EXPECT_EQ(MacroFind::countText(0, 0), QStringLiteral("0 of 0 macros"));
    EXPECT_EQ(MacroFind::countText(1, 1), QStringLiteral("1 of 1 macro"));
    // The noun follows the total, not the count found.
    EXPECT_EQ(MacroFind::countText(1, 3), QStringLiteral("1 of 3 macros"));
    EXPECT_EQ(MacroFind::countText(2, 1), QStringLiteral("2 of 1 macro"));
}

// On TeXShop's own set: \subsection is found in its submenu, everything else stays out of sight.
TEST(MacroFind, FindsSubsectionInTeXShopsLatexSet)
{
    SKIP_WITHOUT_TEXSHOP_FILES();
    MacroDocument document;
    ASSERT_TRUE(document.loadFile(TestSandbox::fixture(QStringLiteral("Macros_Latex.plist"))));
    const MacroItemTree tree = MacroItemTree::read(document.rootNode());
    const MacroFind find(tree);
    const MacroFind::Result result = find.apply(QStringLiteral("\\subsection"));
    EXPECT_EQ(result.macros, 111);
    ASSERT_GE(result.macrosFound, 1);
    ASSERT_FALSE(result.rows.isEmpty());
    for (const ViewRows::Row& row : result.rows) {
        const MacroItem& item = tree.node(row.node).item;
        // Every row shown is a match or a submenu opened on the path to one.
        EXPECT_TRUE(find.matches(row.node, QStringLiteral("\\subsection")) || (item.isFolder && row.isOpen))
            << item.name.toStdString();
    }
    EXPECT_LT(result.rows.size(), tree.size());
}

} // namespace
