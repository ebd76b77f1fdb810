/*
 * Tests ShortcutClashes. find maps each clashing macro's node index to the other nodes sharing its
 * shortcut, and note turns such a list into the text its row shows. mayHaveClashes is a quick look
 * at the top-level XML that may pass a file without a search. usersOf lists the nodes with a given
 * shortcut, leaving out one row path. Cases are small macro files; results are compared by
 * slash-joined name paths, so node indexes never appear in expectations.
 */
#include "browser/ShortcutClashes.h"
#include "support/QtPrinters.h"
#include "support/SmallMacroFile.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

#include <cctype>

#include <map>

namespace
{

using F = SmallMacroFile;

struct ClashCase {
    const char* label;
    QStringList items;
    // Empty when no macro in the case clashes.
    std::map<QString, QString> notes; // by name path ("Tables/New tabular"): the note its row shows
};

// Prints only the label when gtest reports a failing parameter.
void PrintTo(const ClashCase& c, std::ostream* os)
{
    *os << c.label;
}

class Clashes : public ::testing::TestWithParam<ClashCase>
{
};

// In "none", "A" and "A+ShiftKey" do not clash, so Shift counts as part of the key. In "left out",
// "E" does not clash with "Ctrl+E", and the blank shortcuts shared by A and B are not marked.
INSTANTIATE_TEST_SUITE_P(
    Cases, Clashes,
    ::testing::Values(
        ClashCase{
            "none", {F::macro("A", "", "A"), F::macro("B", "", "A+ShiftKey"), F::macro("C", "", "")}, {}},
        // Both are marked, each naming the other by its menu path.
        ClashCase{"two in different submenus",
                  {F::menu("Tables", {F::macro("New tabular", "", "T+ControlKey")}),
                   F::macro("Theorem", "", "T+ControlKey")},
                  {{"Tables/New tabular", "Same shortcut as “Theorem”"},
                   {"Theorem", "Same shortcut as “Tables › New tabular”"}}},
        ClashCase{"three",
                  {F::macro("A", "", "E"), F::macro("B", "", "E"), F::macro("C", "", "E")},
                  {{"A", "Same shortcut as “B” and “C”"},
                   {"B", "Same shortcut as “A” and “C”"},
                   {"C", "Same shortcut as “A” and “B”"}}},
        ClashCase{
            "four",
            {F::macro("A", "", "E"), F::macro("B", "", "E"), F::macro("C", "", "E"), F::macro("D", "", "E")},
            {{"A", "Same shortcut as “B”, “C” and “D”"},
             {"B", "Same shortcut as “A”, “C” and “D”"},
             {"C", "Same shortcut as “A”, “B” and “D”"},
             {"D", "Same shortcut as “A”, “B” and “C”"}}},
        // Shortcuts compare by meaning.
        ClashCase{"spelt differently",
                  {F::macro("A", "", "e+ShiftKey+OptionKey"), F::macro("B", "", "E+OptionKey+ShiftKey")},
                  {{"A", "Same shortcut as “B”"}, {"B", "Same shortcut as “A”"}}},
        // Blank shortcuts, submenus and separators never clash; a text TeXShop would not read clashes
        // only with the same text.
        ClashCase{"left out",
                  {F::macro("A", "", " "), F::macro("B", "", " "), F::menu("M", {}), F::separator(),
                   F::macro("C", "", "Ctrl+E"), F::macro("D", "", " Ctrl+E"), F::macro("E", "", "E")},
                  {{"C", "Same shortcut as “D”"}, {"D", "Same shortcut as “C”"}}}),
    [](const auto& info) {
        // Labels become test names with every non-alphanumeric byte replaced, e.g. "two in
        // different submenus" gives "two_in_different_submenus".
        std::string name = info.param.label;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_P(Clashes, MarksEveryMacroSharingAShortcutNamingTheOthers)
{
    const F file(GetParam().items);
    const QHash<int, QList<int>> clashes = ShortcutClashes::find(file.tree());
    std::map<QString, QString> notes;
    // Keys become name paths in an ordered std::map, so the comparison does not depend on QHash
    // iteration order.
    for (auto it = clashes.begin(); it != clashes.end(); ++it)
        notes[file.tree().namePath(it.key()).join(QLatin1Char('/'))] =
            ShortcutClashes::note(file.tree(), it.value());
    EXPECT_EQ(notes, GetParam().notes);
    // The quick look that lets a file skip the search never misses a clash.
    if (!notes.empty()) {
        // Checked only when clashes exist, as the quick look may pass files that have none.
        EXPECT_TRUE(ShortcutClashes::mayHaveClashes(file.topLevel()));
    }
}

TEST(ShortcutClashes, QuickLookPassesFilesWithoutTwoEqualKeys)
{
    // A null XML node has nothing to compare and gives false.
    EXPECT_FALSE(ShortcutClashes::mayHaveClashes(pugi::xml_node()));
    const F distinct({F::macro("A", "", "A"), F::menu("M", {F::macro("B", "", "A+ShiftKey")}),
                      F::macro("C", "", " "), F::macro("D", "", " ")});
    // False although C and D share " ": blank shortcuts do not count, and "A" differs from
    // "A+ShiftKey".
    EXPECT_FALSE(ShortcutClashes::mayHaveClashes(distinct.topLevel()));
    const F nested({F::macro("A", "", "A+ShiftKey"), F::menu("M", {F::macro("B", "", "a+ShiftKey")})});
    // The quick look reaches into submenus and treats "A+ShiftKey" and "a+ShiftKey" as equal.
    EXPECT_TRUE(ShortcutClashes::mayHaveClashes(nested.topLevel()));
}

TEST(ShortcutClashes, UsersOfAShortcutLeaveOutTheGivenRow)
{
    const F file({F::macro("A", "", "E+ShiftKey"), F::menu("M", {F::macro("B", "", "e+ShiftKey")}),
                  F::macro("C", "", "E"), F::separator()});
    const auto names = [&file](const QList<int>& nodes) {
        QStringList found;
        for (int i : nodes)
            found << file.tree().namePath(i).join(QLatin1Char('/'));
        return found;
    };
    // "0" is A's own path, so only M/B remains; "3" is the separator's path, which uses nothing,
    // so both A and M/B are listed.
    EXPECT_EQ(names(ShortcutClashes::usersOf(file.tree(), "E+ShiftKey", "0")), QStringList{"M/B"});
    EXPECT_EQ(names(ShortcutClashes::usersOf(file.tree(), "E+ShiftKey", "3")), (QStringList{"A", "M/B"}));
    // Plain "E" matches only C, not the shifted pair.
    EXPECT_EQ(names(ShortcutClashes::usersOf(file.tree(), "E", "0")), QStringList{"C"});
    // An empty shortcut, or one no macro uses, yields no users.
    EXPECT_TRUE(ShortcutClashes::usersOf(file.tree(), "", "9").isEmpty());
    EXPECT_TRUE(ShortcutClashes::usersOf(file.tree(), "Q", "9").isEmpty());
}

TEST(ShortcutClashes, TeXShopsOwnFilesHaveNone)
{
    // Skipped when the fixture macro files are not available.
    SKIP_WITHOUT_TEXSHOP_FILES();
    for (const char* name : {"Macros_Latex.plist", "Macros_Latex-2.10.plist", "Macros_Context.plist"}) {
        MacroDocument document;
        ASSERT_TRUE(document.loadFile(TestSandbox::fixture(QString::fromUtf8(name))));
        // The tree is read from each document's root before searching.
        EXPECT_TRUE(ShortcutClashes::find(MacroItemTree::read(document.rootNode())).isEmpty()) << name;
    }
}

} // namespace
