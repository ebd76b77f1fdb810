#include "browser/RowIdentity.h"
#include "support/SmallMacroFile.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace
{

MacroItem item(const QString& name, bool folder = false)
{
    MacroItem made;
    made.name = name;
    made.isFolder = folder;
    return made;
}

QList<MacroItem> items(const QStringList& names)
{
    QList<MacroItem> list;
    for (const QString& name : names)
        list << item(name, name.startsWith(QStringLiteral("Menu")));
    return list;
}

// Top level names; the folder named opened (when given) holds inner.
TreeRows rowsOf(const QStringList& top, const QString& opened = {}, const QStringList& inner = {})
{
    TreeRows rows;
    rows.setTopLevel(items(top));
    if (!opened.isEmpty())
        rows.open(rows.indexOfPath(QString::number(top.indexOf(opened))), items(inner));
    return rows;
}

struct FindCase {
    const char* label;
    QStringList top;
    QStringList inner; // the rows of "Menu", open
    const char* found; // the row path the item has there; nullptr when it is not found
};

// The item noted is "Numbering" inside "Menu", at 2,1 in: Root, Item, Menu (Root, Numbering, Last), End.
class RowIdentityFind : public ::testing::TestWithParam<FindCase>
{
};

TEST_P(RowIdentityFind, FindsTheItemUnderTheSamePathOfNames)
{
    const TreeRows before = rowsOf({"Root", "Item", "Menu", "End"}, "Menu", {"Root", "Numbering", "Last"});
    const RowIdentity numbering = RowIdentity::of(before, before.indexOfPath(QStringLiteral("2,1")));
    ASSERT_EQ(numbering.path(), QStringLiteral("2,1"));
    ASSERT_EQ(numbering.names(), (QStringList{"Menu", "Numbering"}));

    const FindCase& c = GetParam();
    const TreeRows after = rowsOf(c.top, QStringLiteral("Menu"), c.inner);
    const int found = numbering.findIn(after);
    if (!c.found) {
        EXPECT_EQ(found, -1);
        return;
    }
    ASSERT_GE(found, 0);
    EXPECT_EQ(after.row(found).path, QString::fromLatin1(c.found));
}

const FindCase findCases[] = {
    {"unchanged", {"Root", "Item", "Menu", "End"}, {"Root", "Numbering", "Last"}, "2,1"},
    {"one inserted at the top", {"New", "Root", "Item", "Menu", "End"}, {"Root", "Numbering", "Last"}, "3,1"},
    {"one inserted inside", {"Root", "Item", "Menu", "End"}, {"New", "Root", "Numbering", "Last"}, "2,2"},
    {"one above deleted", {"Item", "Menu", "End"}, {"Numbering", "Last"}, "1,0"},
    {"moved to the end", {"Root", "Item", "End", "Menu"}, {"Last", "Root", "Numbering"}, "3,2"},
    {"the twin nearest the old place", {"Root", "Item", "Menu"}, {"Numbering", "x", "y", "Numbering"}, "2,0"},
    {"a twin below before one above", {"Root", "Item", "Menu"}, {"Numbering", "x", "Numbering"}, "2,2"},
    {"list shrank below the old index", {"Menu"}, {"Numbering"}, "0,0"},
    {"renamed", {"Root", "Item", "Menu", "End"}, {"Root", "Counting", "Last"}, nullptr},
    {"parent renamed", {"Root", "Item", "Menus", "End"}, {"Root", "Numbering", "Last"}, nullptr},
    {"parent gone", {"Root", "Item", "End"}, {}, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Changes, RowIdentityFind, ::testing::ValuesIn(findCases),
                         [](const ::testing::TestParamInfo<FindCase>& info) {
                             std::string name = info.param.label;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return name;
                         });

TEST(RowIdentity, RowsInsideAClosedFolderAndNoRowAreFoundNowhere)
{
    const TreeRows open = rowsOf({"Root", "Menu"}, "Menu", {"Inner"});
    const RowIdentity inner = RowIdentity::of(open, 2);
    EXPECT_EQ(inner.findIn(open), 2);
    EXPECT_EQ(inner.findIn(rowsOf({"Root", "Menu"})), -1);

    const RowIdentity none = RowIdentity::of(open, 7);
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(none.findIn(open), -1);
    EXPECT_TRUE(RowIdentity::of(open, -1).isNull());
}

// A filtered view shows some children of a folder only: the item is found past the gaps, at its old index
// when the file did not change and else at the shown index nearest to it.
TEST(RowIdentity, FoundInAFilteredViewPastTheGaps)
{
    using F = SmallMacroFile;
    const F before({F::macro("A"), F::menu("Menu", {F::macro("x"), F::macro("Numbering"), F::macro("y")})});
    TreeRows all;
    all.setRows(before.tree(), {{before.at("A"), false},
                                {before.at("Menu"), true},
                                {before.at("Menu/x"), false},
                                {before.at("Menu/Numbering"), false},
                                {before.at("Menu/y"), false}});
    const RowIdentity numbering = RowIdentity::of(all, 3);
    ASSERT_EQ(numbering.path(), QStringLiteral("1,1"));

    TreeRows filtered;
    filtered.setRows(before.tree(), {{before.at("Menu"), true}, {before.at("Menu/Numbering"), false}});
    EXPECT_EQ(numbering.findIn(filtered), 1);

    // The file changed: Menu went to the top and Numbering to its end, the rows between not shown.
    const F after({F::menu("Menu", {F::macro("y"), F::macro("z"), F::macro("Numbering")}), F::macro("A")});
    TreeRows moved;
    moved.setRows(after.tree(), {{after.at("Menu"), true}, {after.at("Menu/Numbering"), false}});
    const int found = numbering.findIn(moved);
    ASSERT_GE(found, 0);
    EXPECT_EQ(moved.row(found).path, QStringLiteral("0,2"));

    TreeRows without;
    without.setRows(after.tree(), {{after.at("Menu"), true}, {after.at("Menu/z"), false}});
    EXPECT_EQ(numbering.findIn(without), -1);
}

// Two items of its name at one distance from its old index, past a gap of rows not shown: the one below
// wins, as an insertion above moves items down. Many places, so that no order of a hash decides by luck.
TEST(RowIdentity, PastAGapTheTwinBelowWinsATie)
{
    using F = SmallMacroFile;
    const auto nodeAt = [](const F& file, const QString& path) {
        for (int i = 0; i < file.tree().size(); ++i) {
            if (file.tree().node(i).path == path)
                return i;
        }
        return -1;
    };
    for (int old = 2; old <= 8; ++old) {
        for (int distance = 1; distance < old && distance <= 3; ++distance) {
            SCOPED_TRACE("old index " + std::to_string(old) + ", distance " + std::to_string(distance));
            QStringList inner;
            for (int k = 0; k <= old; ++k)
                inner << F::macro(k == old ? QStringLiteral("Twin") : QStringLiteral("x%1").arg(k));
            const F before({F::macro("A"), F::menu("Menu", inner)});
            TreeRows all;
            QList<ViewRows::Row> shown{{nodeAt(before, QStringLiteral("0")), false},
                                       {nodeAt(before, QStringLiteral("1")), true}};
            for (int k = 0; k <= old; ++k)
                shown.append({nodeAt(before, QStringLiteral("1,%1").arg(k)), false});
            all.setRows(before.tree(), shown);
            const RowIdentity twin = RowIdentity::of(all, 2 + old);
            ASSERT_EQ(twin.path(), QStringLiteral("1,%1").arg(old));

            QStringList twins;
            for (int k = 0; k <= old + distance; ++k) {
                const bool isTwin = k == old - distance || k == old + distance;
                twins << F::macro(isTwin ? QStringLiteral("Twin") : QStringLiteral("y%1").arg(k));
            }
            const F after({F::macro("A"), F::menu("Menu", twins)});
            TreeRows filtered;
            filtered.setRows(after.tree(),
                             {{nodeAt(after, QStringLiteral("1")), true},
                              {nodeAt(after, QStringLiteral("1,%1").arg(old - distance)), false},
                              {nodeAt(after, QStringLiteral("1,%1").arg(old + distance)), false}});
            const int found = twin.findIn(filtered);
            ASSERT_GE(found, 0);
            EXPECT_EQ(filtered.row(found).path, QStringLiteral("1,%1").arg(old + distance));
        }
    }
}

} // namespace
