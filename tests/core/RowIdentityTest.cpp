#include "browser/RowIdentity.h"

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

} // namespace
