// The placement planner on small trees: Copy to Other Side and insertion at a spot, each plan run by the
// real plister and the file read back.
#include "PlacementTrees.h"

#include "browser/MacroDifferences.h"
#include "browser/PlacementPlan.h"
#include "support/TestSandbox.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

using T = PlacementTrees;

// One row of the copy-across table; every tree is written in PlacementTrees::parse's short form
// and compared after rendering, so "A" and "A=c" are the same item.
struct CopyCase {
    const char* label;
    const char* to;       // the receiving file, shortly (PlacementTrees::parse)
    const char* from;     // the file the items are picked in
    QStringList selected; // row paths in from
    const char* expected; // the receiving file afterwards
    // What plan.replaced() must report: in this table it is 1 just where a counterpart's content
    // or shortcut changes, as "A=old^a" becoming "A=new^b", and 0 where items are only added.
    int replaced;
    QStringList placed; // where the picked items' counterparts stand afterwards
};

// Lets gtest name a failing case by its label instead of printing the struct's bytes.
void PrintTo(const CopyCase& c, std::ostream* os)
{
    *os << c.label;
}

// Each case writes fresh files into its own temporary folder, which is removed with the fixture.
class CopyAcross : public ::testing::TestWithParam<CopyCase>
{
protected:
    QTemporaryDir m_folder;
};

TEST_P(CopyAcross, PutsTheItemsAtTheirCorrespondingPlace)
{
    const CopyCase& c = GetParam();
    const QString toPath = T::write(m_folder.filePath(QStringLiteral("Macros_To.plist")), T::parse(c.to));
    const QString fromPath =
        T::write(m_folder.filePath(QStringLiteral("Macros_From.plist")), T::parse(c.from));
    const LoadedTree to(toPath);
    const LoadedTree from(fromPath);
    // Row paths become node indices of from's tree; a path with no node fails an expectation and
    // adds -1.
    const QList<int> selected = T::nodesAt(from.tree(), c.selected);

    // The plan is made from the trees loaded before the batch runs, and the bytes are kept so that
    // an empty plan can be shown to leave the file exactly as it was.
    const PlacementPlan plan = PlacementPlan::copyAcross(from.tree(), selected, to.tree(), toPath);
    const QByteArray before = TestSandbox::readFile(toPath);
    // runBatch returns an empty string on success; ASSERT stops the case so the later checks never
    // read a half-changed file.
    ASSERT_EQ(T::runBatch(plan.commands()), QString());

    // Both sides are rendered, so the file as the plister left it is compared in the same
    // normalized form as the expected text.
    EXPECT_EQ(T::render(T::read(toPath)), T::render(T::parse(c.expected)));
    EXPECT_EQ(plan.replaced(), c.replaced);
    EXPECT_EQ(plan.placedPaths(), c.placed);
    // When the expected file equals the starting one, as in "an identical counterpart is left
    // alone", the plan must hold no commands and the bytes must not change.
    if (T::render(T::parse(c.to)) == T::render(T::parse(c.expected))) {
        EXPECT_TRUE(plan.commands().isEmpty()) << "nothing to do, yet commands";
        EXPECT_EQ(TestSandbox::readFile(toPath), before);
    }
    // Whatever was picked now has an identical counterpart.
    const LoadedTree after(toPath);
    // The source is compared with the file as it is now, and the left side gives a verdict for
    // each node of from's tree.
    const MacroDifferences::Side side = MacroDifferences::compare(from.tree(), after.tree()).left();
    for (int s : selected) {
        // Checks each node from s up to node(s).end, so a picked submenu's contents are checked as
        // well as the submenu itself.
        for (int i = s; i < from.tree().node(s).end; ++i)
            EXPECT_FALSE(MacroDifferences::differs(side.verdicts.at(i)))
                << from.tree().namePath(i).join('/').toStdString() << " still differs";
    }
}

// Worked case "siblings without counterparts are passed over": from "Y=y X=x A" with X picked, X's
// only preceding sibling Y has no counterpart in "A", so X goes first and lands at "0", and Y, not
// picked, is not copied. In "a second macro of a name follows the first", placed follows the order
// the rows were picked: A=1 is at 1, B at 0, and A=2 lands right after A=1, at 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyAcross,
    ::testing::Values(
        CopyCase{
            "after the counterpart of the preceding sibling", "A C", "A B=b C", {"1"}, "A B=b C", 0, {"1"}},
        CopyCase{"first when no preceding sibling has a counterpart", "A", "X=x A", {"0"}, "X=x A", 0, {"0"}},
        CopyCase{"siblings without counterparts are passed over", "A", "Y=y X=x A", {"1"}, "X=x A", 0, {"0"}},
        CopyCase{"the nearest preceding sibling with a counterpart counts",
                 "A B C",
                 "A B N=n C",
                 {"2"},
                 "A B N=n C",
                 0,
                 {"2"}},
        CopyCase{"missing submenus are made, with the same names, in their place",
                 "A Z=z",
                 "A [S [T B=b ] ] Z=z",
                 {"1,0,0"},
                 "A [S [T B=b ] ] Z=z",
                 0,
                 {"1,0,0"}},
        CopyCase{"an existing submenu receives the item",
                 "[S X=x ] Q=q",
                 "[S X=x N=n ]",
                 {"0,1"},
                 "[S X=x N=n ] Q=q",
                 0,
                 {"0,1"}},
        CopyCase{"a changed macro is replaced in place, shortcut included",
                 "A=old^a B",
                 "B A=new^b",
                 {"1"},
                 "A=new^b B",
                 1,
                 {"0"}},
        CopyCase{"a shortcut blank on the picked side is removed", "A=c^k", "A=c", {"0"}, "A=c", 1, {"0"}},
        CopyCase{"a shortcut is added", "A=c", "A=c^k", {"0"}, "A=c^k", 1, {"0"}},
        CopyCase{"an identical counterpart is left alone", "A=c^k B", "A=c^k", {"0"}, "A=c^k B", 0, {"0"}},
        CopyCase{"a picked submenu is merged item by item",
                 "[S A C=old ] Q=q",
                 "[S A B=b C=new ]",
                 {"0"},
                 "[S A B=b C=new ] Q=q",
                 1,
                 {"0"}},
        CopyCase{"a picked submenu without counterpart comes whole",
                 "A",
                 "A [S B=b - [T C=t ] ]",
                 {"1"},
                 "A [S B=b - [T C=t ] ]",
                 0,
                 {"1"}},
        CopyCase{"an item inside a picked submenu is not copied twice",
                 "[S A ]",
                 "[S A B=b ]",
                 {"0", "0,1"},
                 "[S A B=b ]",
                 0,
                 {"0"}},
        CopyCase{"a second macro of a name follows the first",
                 "B A=1",
                 "A=1 B A=2",
                 {"0", "1", "2"},
                 "B A=1 A=2",
                 0,
                 {"1", "0", "2"}},
        CopyCase{"a separator takes its place", "A B", "A - B", {"1"}, "A - B", 0, {"1"}},
        CopyCase{"a separator already in its place is not doubled",
                 "A - B",
                 "A - B",
                 {"0", "1", "2"},
                 "A - B",
                 0,
                 {"0", "1", "2"}},
        CopyCase{"a whole file brought up to date",
                 "[Applescript X=x ] Y=y",
                 "[Applescript X=x N1=n N2=n ] Y=y N3=n",
                 {"0", "1", "2"},
                 "[Applescript X=x N1=n N2=n ] Y=y N3=n",
                 0,
                 {"0", "1", "2"}},
        CopyCase{"submenus and macros of one name are told apart",
                 "[A X ]",
                 "A=m",
                 {"0"},
                 "A=m [A X ]",
                 0,
                 {"0"}}));

struct InsertCase {
    const char* label;
    const char* to;
    const char* items;
    // Row path of the receiving submenu, empty for the top level.
    const char* folder;
    // Index among that folder's direct children before which the items go; the number of children
    // appends them.
    int position;
    const char* expected;
    QStringList placed;
};

void PrintTo(const InsertCase& c, std::ostream* os)
{
    *os << c.label;
}

class InsertAt : public ::testing::TestWithParam<InsertCase>
{
protected:
    QTemporaryDir m_folder;
};

TEST_P(InsertAt, PutsTheItemsAtTheSpotInOrder)
{
    const InsertCase& c = GetParam();
    const QString toPath = T::write(m_folder.filePath(QStringLiteral("Macros_To.plist")), T::parse(c.to));
    const QString itemsPath = T::write(m_folder.filePath(QStringLiteral("Items.plist")), T::parse(c.items));
    const LoadedTree to(toPath);
    const LoadedTree items(itemsPath);
    // size counts the direct children of c.folder: a node whose parent is -1 belongs to the top
    // level, compared as the empty path. For "A [S B ] C" with folder "1" only B qualifies, so
    // size is 1 and position 1 puts the items after B.
    int size = 0;
    for (int i = 0; i < to.tree().size(); ++i) {
        const int parent = to.tree().node(i).parent;
        size += (parent < 0 ? QString() : to.tree().node(parent).path) == QLatin1String(c.folder) ? 1 : 0;
    }

    // Unlike copyAcross, insertAt gets no receiving tree, only the folder's row path, the spot and
    // the child count computed above.
    const PlacementPlan plan = PlacementPlan::insertAt(items.tree(), c.folder, c.position, size, toPath);
    ASSERT_EQ(T::runBatch(plan.commands()), QString());

    EXPECT_EQ(T::render(T::read(toPath)), T::render(T::parse(c.expected)));
    EXPECT_EQ(plan.placedPaths(), c.placed);
    EXPECT_EQ(plan.replaced(), 0);
    // added counts each placed item once, not what it holds: "inside a submenu" places P, the
    // separator and Q, giving 3 though Q holds R and U.
    EXPECT_EQ(plan.added(), c.placed.size());
}

// In the last case "P=p^" parses with hasKey set and an empty key, yet the expected file has no
// shortcut at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsertAt,
    ::testing::Values(
        InsertCase{"first at the top level", "A B", "P=p", "", 0, "P=p A B", {"0"}},
        InsertCase{"between two rows, in order", "A B", "P=p Q=q", "", 1, "A P=p Q=q B", {"1", "2"}},
        InsertCase{"at the end of the top level", "A B", "P=p Q=q", "", 2, "A B P=p Q=q", {"2", "3"}},
        InsertCase{"inside a submenu, with what they hold",
                   "A [S B ] C",
                   "P=p^k - [Q R=r [U ] ]",
                   "1",
                   1,
                   "A [S B P=p^k - [Q R=r [U ] ] ] C",
                   {"1,1", "1,2", "1,3"}},
        InsertCase{"into an empty submenu", "[S ]", "P=p", "0", 0, "[S P=p ]", {"0,0"}},
        InsertCase{
            "a blank shortcut is left out, as a drag leaves it out", "A", "P=p^", "", 1, "A P=p", {"1"}}));

// With nodes numbered in preorder, 0, 1 and 4 pick A, submenu S and submenu T of "A=new [S X Y=y ]
// [T Z ]".
TEST(PlacementPlan, CommandsAddressOnlyTheReceivingFile)
{
    QTemporaryDir folder;
    const QString toPath =
        T::write(folder.filePath(QStringLiteral("Macros_To.plist")), T::parse("A=old [S X ]"));
    const QString fromPath =
        T::write(folder.filePath(QStringLiteral("Macros_From.plist")), T::parse("A=new [S X Y=y ] [T Z ]"));
    const LoadedTree to(toPath);
    const LoadedTree from(fromPath);
    const PlacementPlan plan = PlacementPlan::copyAcross(from.tree(), {0, 1, 4}, to.tree(), toPath);
    ASSERT_FALSE(plan.commands().isEmpty());
    // Each command is a list of arguments; none may name the source file, so the plister is only
    // ever pointed at toPath.
    for (const QStringList& command : plan.commands())
        EXPECT_FALSE(command.contains(fromPath)) << command.join(' ').toStdString();
    // A=old becoming A=new is a replacement and X already matches, so neither counts as added.
    EXPECT_EQ(plan.added(), 2); // Y, and T with what it holds
}

} // namespace
