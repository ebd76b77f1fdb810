/*
 * Tests CombinedView::make, which builds both sides of a comparison from two macro trees, a finder
 * for each, a search text and a flag for the differences view. Each parameterized case turns a
 * side's rows into plain lines through SmallMacroFile::describe, adding a mark from that side's
 * verdicts, and compares these lines and the count text with the expected ones. Other tests check
 * three things. With no text and the flag off neither side is active. The differences view gives
 * every node a verdict and a counterpart. The kind and count texts are fixed.
 */
#include "browser/CombinedView.h"
#include "support/QtPrinters.h"
#include "support/SmallMacroFile.h"

#include <gtest/gtest.h>

namespace
{

using F = SmallMacroFile;
using Verdict = MacroDifferences::Verdict;

// One case of the parameterized suite: the macro lists of the two files, the search text, whether
// differences are shown, and the rows and count text each side should show.
struct ViewCase {
    const char* label;
    QStringList left;
    QStringList right;
    const char* text;
    // Passed to make as the differences flag; when false no verdicts are filled, so the expected
    // rows carry no "*", "+" or "~".
    bool differences;
    // Each side's rows: "[open]" for a submenu shown open, "*" changed, "+" only on this side, "~" holds
    // differences (marks only while the differences view is on).
    QStringList leftRows;
    QStringList rightRows;
    // Compared with Side::count. The wording depends on what is on: "4 of 6 macros" for the search
    // alone, "2 items differ" for differences alone, and "3 of 4 differing items" for both.
    const char* leftCount;
    const char* rightCount;
};

// gtest calls this to name a failing parameter; printing only the label keeps the lists of rows
// out of the message.
void PrintTo(const ViewCase& c, std::ostream* os)
{
    *os << c.label;
}

// Suffix for a row's verdict; Same, NotCompared and any other verdict get an empty string, so
// those rows show only their name.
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
        return QString();
    }
}

// The mark comes before " [open]", so a row reads "Sections ~ [open]". Verdicts are indexed by
// row.node, one per tree node, and are read only when the list is non-empty, that is, when the
// differences view is on.
QStringList describe(const F& file, const CombinedView::Side& side)
{
    return file.describe(side.rows, [&](const ViewRows::Row& row) {
        const QString kind = side.verdicts.isEmpty() ? QString() : mark(side.verdicts.at(row.node));
        return kind + (row.isOpen ? QStringLiteral(" [open]") : QString());
    });
}

class Combined : public ::testing::TestWithParam<ViewCase>
{
};

TEST_P(Combined, EachSideShowsWhatBothViewsPick)
{
    const ViewCase& c = GetParam();
    const F left(c.left), right(c.right);
    const MacroFind leftFind(left.tree()), rightFind(right.tree());
    const CombinedView view = CombinedView::make({left.tree(), leftFind}, {right.tree(), rightFind},
                                                 QString::fromUtf8(c.text), c.differences);
    EXPECT_TRUE(view.left().active);
    EXPECT_TRUE(view.right().active);
    EXPECT_EQ(describe(left, view.left()), c.leftRows);
    EXPECT_EQ(describe(right, view.right()), c.rightRows);
    EXPECT_EQ(view.left().count, QString::fromUtf8(c.leftCount));
    EXPECT_EQ(view.right().count, QString::fromUtf8(c.rightCount));
}

// Six macros in all (Section, a, b, sub, c, x). For "SECT" four are found: Section by name, a and
// b inside Sectioning (which matches by name and stays closed), and sub by its content, which
// opens Other.
const QStringList sectioning{
    F::macro("Section", "\\section{}"), F::menu("Sectioning", {F::macro("a"), F::macro("b")}),
    F::menu("Other", {F::macro("sub", "\\subsection{}"), F::macro("c")}), F::separator(), F::macro("x", "y")};

// In the fourth case the left side has four differing items (A, Sec one, Sec menu and its inner
// macro), and "sec" finds three of them, because A does not match. The lambda names the cases
// case0 to case5, since the labels hold spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, Combined,
    ::testing::Values(
        ViewCase{"find alone: a submenu matching by name closed, one with a match inside open",
                 sectioning,
                 {F::macro("Séction", "s")},
                 "SECT",
                 false,
                 {"Section", "Sectioning", "Other [open]", "  sub"},
                 {"Séction"},
                 "4 of 6 macros",
                 "1 of 1 macro"},
        ViewCase{"differences alone",
                 {F::macro("A", "a"), F::menu("M", {F::macro("x", "1"), F::macro("y")}), F::macro("New")},
                 {F::macro("A", "a2"), F::menu("M", {F::macro("x", "1"), F::macro("y")})},
                 "",
                 true,
                 {"A *", "New +"},
                 {"A *"},
                 "2 items differ",
                 "1 item differs"},
        ViewCase{"nothing differs",
                 {F::macro("A", "a")},
                 {F::macro("A", "a")},
                 "",
                 true,
                 {},
                 {},
                 "No items differ",
                 "No items differ"},
        ViewCase{"both: the differing items found, a new submenu closed with its content counted",
                 {F::macro("A", "a"), F::macro("Sec one", "1"), F::menu("Sec menu", {F::macro("inner")}),
                  F::macro("Sec same", "s")},
                 {F::macro("A", "b"), F::macro("Sec one", "2"), F::macro("Sec same", "s")},
                 "sec",
                 true,
                 {"Sec one *", "Sec menu +"},
                 {"Sec one *"},
                 "3 of 4 differing items",
                 "1 of 2 differing items"},
        ViewCase{"both: a submenu whose differences are not found is left out",
                 {F::menu("M", {F::macro("x", "1"), F::macro("sec y", "s")})},
                 {F::menu("M", {F::macro("x", "2"), F::macro("sec y", "s")})},
                 "sec",
                 true,
                 {},
                 {},
                 "0 of 2 differing items",
                 "0 of 2 differing items"},
        ViewCase{"both: a submenu found by its own name shows its differing items open",
                 {F::menu("Sections", {F::macro("x", "1"), F::macro("y", "s")})},
                 {F::menu("Sections", {F::macro("x", "2"), F::macro("y", "s")})},
                 "section",
                 true,
                 {"Sections ~ [open]", "  x *"},
                 {"Sections ~ [open]", "  x *"},
                 "2 of 2 differing items",
                 "2 of 2 differing items"}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return "case" + std::to_string(info.index); });

// With empty text and the differences view off nothing is picked, so every field of both sides
// stays empty and inactive.
TEST(Combined, NothingPickedLeavesBothSidesAsTheyAre)
{
    const F left(sectioning), right({F::macro("A")});
    const MacroFind leftFind(left.tree()), rightFind(right.tree());
    const CombinedView view =
        CombinedView::make({left.tree(), leftFind}, {right.tree(), rightFind}, QString(), false);
    for (const CombinedView::Side* side : {&view.left(), &view.right()}) {
        EXPECT_FALSE(side->active);
        EXPECT_TRUE(side->rows.isEmpty());
        EXPECT_TRUE(side->count.isEmpty());
        EXPECT_TRUE(side->verdicts.isEmpty());
    }
}

// Items are paired by name, not position: left A at 0 pairs with right A at 1, so the counterparts
// are {1, 0} both ways. Verdicts cover every node whatever the text: A is Same although "b" does
// not find it.
TEST(Combined, DifferencesGiveEveryNodeItsVerdictAndCounterpart)
{
    const F left({F::macro("A", "a"), F::macro("B", "b")}), right({F::macro("B", "c"), F::macro("A", "a")});
    const MacroFind leftFind(left.tree()), rightFind(right.tree());
    const CombinedView view =
        CombinedView::make({left.tree(), leftFind}, {right.tree(), rightFind}, QStringLiteral("b"), true);
    EXPECT_EQ(view.left().verdicts, (QList<Verdict>{Verdict::Same, Verdict::Changed}));
    EXPECT_EQ(view.left().counterparts, (QList<int>{1, 0}));
    EXPECT_EQ(view.right().counterparts, (QList<int>{1, 0}));
}

// Same and NotCompared have no kind text; differingText uses the singular only for 1, and 0 gives
// "No items differ".
TEST(Combined, KindAndCountTexts)
{
    EXPECT_EQ(CombinedView::kindText(Verdict::OnlyHere), QStringLiteral("Only in this file"));
    EXPECT_EQ(CombinedView::kindText(Verdict::Changed), QStringLiteral("Changed"));
    EXPECT_EQ(CombinedView::kindText(Verdict::HoldsDifferences), QStringLiteral("Holds differences"));
    EXPECT_TRUE(CombinedView::kindText(Verdict::Same).isEmpty());
    EXPECT_TRUE(CombinedView::kindText(Verdict::NotCompared).isEmpty());
    EXPECT_EQ(CombinedView::differingText(0), QStringLiteral("No items differ"));
    EXPECT_EQ(CombinedView::differingText(1), QStringLiteral("1 item differs"));
    EXPECT_EQ(CombinedView::differingText(12), QStringLiteral("12 items differ"));
}

} // namespace
