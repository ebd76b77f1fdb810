/*
 * Tests ChangedRows against pairs of menu files built with SmallMacroFile: the row summaries of
 * both trees go to ChangedRows::between, and each path it returns is turned into the names leading
 * down to that row in the later file, so the expected results read as names. The table covers
 * additions, edits, renames, moves, removals and separators, and a separate test checks the limit
 * past which many changes are reported as one span.
 */
#include "browser/ChangedRows.h"
#include "support/QtPrinters.h"
#include "support/SmallMacroFile.h"

#include <gtest/gtest.h>

#include <cctype>

namespace
{

using F = SmallMacroFile;

struct ChangeCase {
    const char* label;
    QStringList before;
    QStringList after;
    // The expected rows in the order between returns them.
    QStringList touched; // names along the row path, joined by '/'
};

// With this overload, gtest prints a case by its label rather than dumping the structure's bytes.
void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.label;
}

class ChangedRowsCases : public ::testing::TestWithParam<ChangeCase>
{
};

// The names from the top down to the row at path of file.
QString namePathOf(const F& file, const QString& path)
{
    // The lookup scans every node for a matching path; if none matches it returns a readable
    // marker, so the failure message shows the lost path instead of an empty name.
    for (int i = 0; i < file.tree().size(); ++i) {
        if (file.tree().node(i).path == path)
            return file.tree().namePath(i).join(QLatin1Char('/'));
    }
    return QStringLiteral("(no row at ") + path + QLatin1Char(')');
}

// Five top-level rows, with the submenu M at index 2 holding x and y; most cases edit a copy of
// this list.
const QStringList abcd{F::macro("A", "a"), F::macro("B", "b"),
                       F::menu("M", {F::macro("x", "1"), F::macro("y", "2")}), F::macro("C", "c"),
                       F::macro("D", "d")};

// The list is taken by value and the item inserted at that index, so with(abcd, 1, New) gives A,
// New, B, M, C, D and leaves abcd unchanged.
QStringList with(QStringList items, int at, const QString& item)
{
    items.insert(at, item);
    return items;
}

} // namespace

TEST_P(ChangedRowsCases, TouchedRowsAreThoseTheChangeAddedChangedOrMoved)
{
    const ChangeCase& c = GetParam();
    const F before(c.before);
    const F after(c.after);
    QStringList touched;
    for (const QString& path :
         ChangedRows::between(ChangedRows::of(before.tree()), ChangedRows::of(after.tree())))
        touched << namePathOf(after, path);
    EXPECT_EQ(touched, c.touched);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedRowsCases,
    ::testing::Values(
        ChangeCase{"nothing changed", abcd, abcd, {}},
        ChangeCase{"one added in the middle", abcd, with(abcd, 1, F::macro("New")), {"New"}},
        ChangeCase{
            "two added apart", abcd, with(with(abcd, 4, F::macro("N2")), 1, F::macro("N1")), {"N1", "N2"}},
        ChangeCase{
            "added at the end", abcd, with(with(abcd, 5, F::macro("E")), 6, F::macro("F")), {"E", "F"}},
        ChangeCase{"added inside a submenu",
                   abcd,
                   {F::macro("A", "a"), F::macro("B", "b"),
                    F::menu("M", {F::macro("x", "1"), F::macro("w"), F::macro("y", "2")}), F::macro("C", "c"),
                    F::macro("D", "d")},
                   {"M/w"}},
        ChangeCase{"content changed", abcd, with(abcd.mid(1), 0, F::macro("A", "changed")), {"A"}},
        ChangeCase{"shortcut changed", abcd, with(abcd.mid(1), 0, F::macro("A", "a", "A+ShiftKey")), {"A"}},
        ChangeCase{"renamed inside a submenu",
                   abcd,
                   {F::macro("A", "a"), F::macro("B", "b"),
                    F::menu("M", {F::macro("x", "1"), F::macro("why", "2")}), F::macro("C", "c"),
                    F::macro("D", "d")},
                   {"M/why"}},
        // A renamed submenu is touched; what it holds is not.
        ChangeCase{"submenu renamed",
                   abcd,
                   {F::macro("A", "a"), F::macro("B", "b"),
                    F::menu("Menu", {F::macro("x", "1"), F::macro("y", "2")}), F::macro("C", "c"),
                    F::macro("D", "d")},
                   {"Menu"}},
        // A submenu that came whole is one row: what it holds goes with it.
        ChangeCase{"submenu added whole",
                   abcd,
                   with(abcd, 5, F::menu("N", {F::macro("p"), F::menu("Q", {F::macro("q")})})),
                   {"N"}},
        ChangeCase{
            "moved far down", abcd, {abcd.at(1), abcd.at(2), abcd.at(3), abcd.at(4), abcd.at(0)}, {"A"}},
        ChangeCase{"moved far up", abcd, {abcd.at(4), abcd.at(0), abcd.at(1), abcd.at(2), abcd.at(3)}, {"D"}},
        // Two rows that swapped places are both touched: either could be the one that moved.
        ChangeCase{
            "two swapped", abcd, {abcd.at(1), abcd.at(0), abcd.at(2), abcd.at(3), abcd.at(4)}, {"B", "A"}},
        ChangeCase{
            "moved into a submenu",
            abcd,
            {F::macro("A", "a"), F::macro("B", "b"),
             F::menu("M", {F::macro("C", "c"), F::macro("D", "d"), F::macro("x", "1"), F::macro("y", "2")})},
            {"M/C", "M/D"}},
        ChangeCase{"moved out of a submenu",
                   abcd,
                   {F::macro("A", "a"), F::macro("B", "b"), F::menu("M", {F::macro("x", "1")}),
                    F::macro("C", "c"), F::macro("D", "d"), F::macro("y", "2")},
                   {"y"}},
        // Only taken away: the next row that stayed, else the one above at their level.
        ChangeCase{
            "one taken from the middle", abcd, {abcd.at(0), abcd.at(2), abcd.at(3), abcd.at(4)}, {"M"}},
        ChangeCase{"taken from the end", abcd, abcd.mid(0, 3), {"M"}},
        ChangeCase{"taken from the end of a submenu",
                   abcd,
                   {F::macro("A", "a"), F::macro("B", "b"), F::menu("M", {F::macro("x", "1")}),
                    F::macro("C", "c"), F::macro("D", "d")},
                   {"C"}},
        ChangeCase{"everything taken", abcd, {}, {}},
        ChangeCase{"all new", {}, {F::macro("A"), F::menu("M", {F::macro("x")})}, {"A", "M"}},
        // Separators count like any other item.
        ChangeCase{"separator added", abcd, with(abcd, 2, F::separator()), {"Separator"}}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in test names, so every other
        // character in a label becomes '_'; the cast avoids passing a negative char to isalnum.
        std::string name = info.param.label;
        for (char& ch : name)
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// Many changes at once (a revert) are found one by one while the script is short enough to be worth
// finding; past that every row between the first and the last change counts.
TEST(ChangedRows, ManyChangesAreFoundOneByOneUpToALimitThenAsOneSpan)
{
    // 800 items give 400 changes, which are listed one by one; 3000 items give 1500, which go past
    // the limit.
    for (const int items : {800, 3000}) {
        SCOPED_TRACE(items);
        QStringList before, after, changed;
        for (int i = 0; i < items; ++i) {
            const QString name = QStringLiteral("m%1").arg(i);
            before << F::macro(name, QStringLiteral("old"));
            // Only odd-numbered macros get new content, so changes alternate with unchanged rows.
            after << F::macro(name, i % 2 ? QStringLiteral("new") : QStringLiteral("old"));
            if (i % 2)
                changed << name;
        }
        const F a(before);
        const F b(after);
        QStringList touched;
        for (const QString& path : ChangedRows::between(ChangedRows::of(a.tree()), ChangedRows::of(b.tree())))
            touched << namePathOf(b, path);
        if (items == 800) {
            EXPECT_EQ(touched, changed);
        } else {
            // As one span, every row from m1 through m2999 counts, which is 2999 rows, one fewer
            // than the items.
            ASSERT_EQ(touched.size(), items - 1);
            EXPECT_EQ(touched.first(), QStringLiteral("m1"));
            EXPECT_EQ(touched.last(), QStringLiteral("m2999"));
        }
    }
}
