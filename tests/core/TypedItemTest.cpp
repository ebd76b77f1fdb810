#include "browser/TypedItem.h"
#include "support/QtPrinters.h"
#include "support/SmallMacroFile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace
{

using F = SmallMacroFile;
using Items = QStringList;
using Place = TypedItem::Place;

// A file of four top-level items and a submenu: "Twin" twice, alike.
Items start()
{
    return {F::macro("Root", "\\root"),
            F::macro("Numbering", "\\numbering"),
            F::macro("Twin", "\\twin"),
            F::macro("Twin", "\\twin"),
            F::menu("Menu", {F::macro("x", "x"), F::macro("y", "y")}),
            F::macro("Keyed", "k", "^K")};
}

MacroFileState stateOf(const Items& items)
{
    return MacroFileState::ofBytes(items.join(QString()).toUtf8());
}

struct FindCase {
    const char* label;
    const char* typed;   // the row path typed into, in start()
    Items (*now)(Items); // the file as another program left it
    Place place;
    const char* path;    // where it is found, for Found and Changed
    const char* nameNow; // the item's name there now, for Found and Changed
};

const FindCase findCases[] = {
    {"the same bytes", "2", [](Items items) { return items; }, Place::Found, "2", "Twin"},
    {"an item inserted at the top", "1",
     [](Items items) {
         items.prepend(F::macro("New"));
         return items;
     },
     Place::Found, "2", "Numbering"},
    {"a unique macro moved into a submenu", "1",
     [](Items items) {
         items.removeAt(1);
         items[3] =
             F::menu("Menu", {F::macro("x", "x"), F::macro("y", "y"), F::macro("Numbering", "\\numbering")});
         return items;
     },
     Place::Found, "3,2", "Numbering"},
    {"a unique macro's submenu renamed", "4,1",
     [](Items items) {
         items[4] = F::menu("Renamed", {F::macro("x", "x"), F::macro("y", "y")});
         return items;
     },
     Place::Found, "4,1", "y"},
    {"a twin, with a change inside a submenu", "3",
     [](Items items) {
         items[4] = F::menu("Menu", {F::macro("x", "changed"), F::macro("y", "y")});
         return items;
     },
     Place::Found, "3", "Twin"},
    {"a twin, the typed one deleted", "2",
     [](Items items) {
         items.removeAt(2);
         return items;
     },
     Place::Unsure, "", ""},
    {"a twin, the other one deleted", "2",
     [](Items items) {
         items.removeAt(3);
         return items;
     },
     Place::Unsure, "", ""},
    {"a twin, the other one changed beside it", "2",
     [](Items items) {
         items[3] = F::macro("Twin", "other");
         return items;
     },
     Place::Unsure, "", ""},
    {"a twin, the typed one changed", "2",
     [](Items items) {
         items[2] = F::macro("Twin", "other");
         return items;
     },
     Place::Changed, "2", "Twin"},
    {"a unique macro's content changed", "1",
     [](Items items) {
         items[1] = F::macro("Numbering", "\\other");
         return items;
     },
     Place::Changed, "1", "Numbering"},
    {"a unique macro renamed", "1",
     [](Items items) {
         items[1] = F::macro("Counting", "\\numbering");
         return items;
     },
     Place::Changed, "1", "Counting"},
    {"a macro's shortcut taken away", "5",
     [](Items items) {
         items[5] = F::macro("Keyed", "k");
         return items;
     },
     Place::Changed, "5", "Keyed"},
    {"a unique macro deleted", "1",
     [](Items items) {
         items.removeAt(1);
         return items;
     },
     Place::Gone, "", ""},
    {"a unique macro changed while an item was inserted above it", "1",
     [](Items items) {
         items[1] = F::macro("Numbering", "\\other");
         items.prepend(F::macro("New"));
         return items;
     },
     Place::Gone, "", ""},
    {"a unique macro copied by the other program", "1",
     [](Items items) {
         items << F::macro("Numbering", "\\numbering");
         return items;
     },
     Place::Unsure, "", ""},
    {"a macro inside a submenu changed, the submenu renamed", "4,0",
     [](Items items) {
         items[4] = F::menu("Renamed", {F::macro("x", "changed"), F::macro("y", "y")});
         return items;
     },
     Place::Gone, "", ""},
};

class FindingTypedItems : public ::testing::TestWithParam<FindCase>
{
};

// The item typing began in is found again in a changed file only where nothing else can be it: an item
// that was and is the only one of its name, content and shortcut wherever it went; else the item standing
// at its place among the same items as before, told as changed when it differs.
TEST_P(FindingTypedItems, OnlyWhereNothingElseCanBeIt)
{
    const FindCase& c = GetParam();
    const Items before = start();
    const Items after = c.now(before);
    const F was(before), now(after);
    const TypedItem typed = TypedItem::in(was.tree(), QString::fromLatin1(c.typed), stateOf(before));
    ASSERT_FALSE(typed.isNull());
    EXPECT_EQ(typed.path(), QString::fromLatin1(c.typed));

    const TypedItem::Finding found = typed.findIn(now.tree(), stateOf(after));

    EXPECT_EQ(found.place, c.place);
    EXPECT_EQ(found.path, QString::fromLatin1(c.path));
    EXPECT_EQ(found.item.name, QString::fromLatin1(c.nameNow));
}

INSTANTIATE_TEST_SUITE_P(Changes, FindingTypedItems, ::testing::ValuesIn(findCases),
                         [](const ::testing::TestParamInfo<FindCase>& info) {
                             std::string name = info.param.label;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return name;
                         });

// An item shown from a picture no longer at hand is found only in a file of the same bytes: without what
// stood around it, even a unique look cannot tell it.
TEST(TypedItem, WithoutSurroundingsIsFoundOnlyInTheSameBytes)
{
    const Items before = start();
    const F was(before);
    MacroItem shown;
    shown.name = QStringLiteral("Numbering");
    shown.content = QStringLiteral("\\numbering");
    const TypedItem typed(shown, QStringLiteral("1"), stateOf(before));

    const TypedItem::Finding same = typed.findIn(was.tree(), stateOf(before));
    EXPECT_EQ(same.place, Place::Found);
    EXPECT_EQ(same.path, QStringLiteral("1"));

    Items inserted = before;
    inserted.prepend(F::macro("New"));
    const F now(inserted);
    EXPECT_EQ(typed.findIn(now.tree(), stateOf(inserted)).place, Place::Unsure);
    Items deleted = before;
    deleted.removeAt(1);
    const F gone(deleted);
    EXPECT_EQ(typed.findIn(gone.tree(), stateOf(deleted)).place, Place::Gone);
}

// A path that names no item gives no item; an unknown state is never the same bytes.
TEST(TypedItem, NamesNothingForAMissingPathAndTrustsNoUnknownState)
{
    const Items before = start();
    const F file(before);
    EXPECT_TRUE(TypedItem::in(file.tree(), QStringLiteral("9"), stateOf(before)).isNull());
    EXPECT_TRUE(TypedItem().isNull());

    const TypedItem twin = TypedItem::in(file.tree(), QStringLiteral("2"), stateOf(before));
    EXPECT_EQ(twin.findIn(file.tree(), MacroFileState()).place, Place::Found)
        << "the same items around it still tell it";
    Items removed = before;
    removed.removeAt(3);
    const F now(removed);
    EXPECT_EQ(twin.findIn(now.tree(), MacroFileState()).place, Place::Unsure);
}

} // namespace
