// Copy to Other Side on random pairs of related trees: the planner's plan, run by plister, against the
// placement worked out here on the trees themselves; and whatever was picked has no differing item
// afterwards, unless an earlier item of the same name that was not picked has no counterpart (pairing
// counts items of one name in file order, so the copy then pairs with that one).
#include "PlacementTrees.h"

#include "browser/MacroDifferences.h"
#include "browser/PlacementPlan.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>

namespace
{

using T = PlacementTrees;
using Item = T::Item;
using Items = T::Items;
using Path = std::vector<int>;

// A fixed-seed generator, so every run draws the same trees and picks; upTo gives 0 through high
// inclusive, and pick takes the element at a uniformly drawn index.
class Random
{
public:
    explicit Random(unsigned seed) : m_random(seed) {}
    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }
    int upTo(int high) { return std::uniform_int_distribution<int>(0, high)(m_random); }
    template <typename List> const auto& pick(const List& list)
    {
        return list[size_t(upTo(int(list.size()) - 1))];
    }
    std::mt19937& engine() { return m_random; }

private:
    std::mt19937 m_random;
};

const std::vector<QString> macroNames = {"A", "B", "C", "D", "Emph"};
const std::vector<QString> texts = {"c",
                                    "\\emph{#SEL#}",
                                    "a & b < c > d",
                                    "$\\frac{x}{y}$",
                                    "line\nline",
                                    "\u00e9t\u00e9 \u2014 \U0001F600",
                                    "\"quoted\" 'single'",
                                    ""};
const std::vector<QString> keys = {"", "a", "b", "C+ShiftKey"};

Item randomMacro(Random& random)
{
    Item item;
    item.name = random.pick(macroNames);
    item.content = random.pick(texts);
    item.hasKey = random.chance(0.3);
    item.key = item.hasKey ? random.pick(keys) : QString();
    return item;
}

Items randomItems(Random& random, int depth)
{
    Items items;
    // The top level holds 1 to 7 items, so a tree is never empty; deeper levels hold 0 to 4, so a
    // submenu may be empty.
    const int count = depth == 0 ? 1 + random.upTo(6) : random.upTo(4);
    int submenus = 0;
    for (int i = 0; i < count; ++i) {
        // Submenus are made only at depths 0 to 2, so at most three submenus nest.
        if (depth < 3 && random.chance(0.3)) {
            Item folder;
            folder.folder = true;
            // Sibling submenus keep apart by name; pairing looks at names, not at places.
            folder.name = QStringLiteral("S%1").arg(submenus++);
            folder.items = randomItems(random, depth + 1);
            items.push_back(folder);
        } else if (random.chance(0.1)) {
            Item separator;
            separator.separator = true;
            separator.name = QStringLiteral("Separator");
            items.push_back(separator);
        } else {
            items.push_back(randomMacro(random));
        }
    }
    return items;
}

// The other file: the same items, some gone, changed, moved or new.
Items related(const Items& from, Random& random, int depth)
{
    // Each item is dropped with chance 0.2; a kept submenu gets a related copy of its contents, a
    // kept macro may get other content (0.2) or lose or gain a key (0.1), and a new random macro
    // may follow it (0.1), which can repeat a name already there.
    Items items;
    for (const Item& original : from) {
        if (random.chance(0.2))
            continue;
        Item item = original;
        if (item.folder) {
            item.items = related(original.items, random, depth + 1);
        } else if (!item.separator) {
            if (random.chance(0.2))
                item.content = random.pick(texts);
            if (random.chance(0.1)) {
                item.hasKey = !item.hasKey;
                item.key = item.hasKey ? random.pick(keys) : QString();
            }
        }
        items.push_back(item);
        if (random.chance(0.1))
            items.push_back(randomMacro(random));
    }
    // Shuffling a whole level reorders its submenus too; they keep their names, so pairing still
    // finds them.
    if (random.chance(0.15) && items.size() > 1)
        std::shuffle(items.begin(), items.end(), random.engine());
    return items;
}

// The placement rules worked out on the items themselves, slowly and plainly.
class Placement
{
public:
    // Ids are given to the receiving tree in preorder from 1, and later copies continue from
    // m_lastId, so an id never repeats. A picked-side item starts paired with the receiving item
    // of the same key: if from has two top-level macros A and to has one, the first A, keyed
    // /M:A#0, is paired and the second, /M:A#1, is not. Separators have no key, so they start
    // unpaired.
    Placement(const Items& from, const Items& to) : m_from(from), m_to(to)
    {
        number(m_to);
        // The counterparts to begin with: the items of the same key.
        std::map<QString, int> ids;
        for (const auto& [path, key] : keysOf(m_to))
            ids[key] = at(m_to, path).id;
        for (const auto& [path, key] : keysOf(m_from)) {
            if (const auto found = ids.find(key); found != ids.end())
                m_counterparts[path] = found->second;
        }
    }

    void copy(const std::vector<Path>& picked)
    {
        for (const Path& s : picked)
            place(s);
    }

    const Items& result() const { return m_to; }
    int replaced() const { return m_replaced; }

private:
    void number(Items& items)
    {
        for (Item& item : items) {
            item.id = ++m_lastId;
            number(item.items);
        }
    }

    static const Item& at(const Items& items, const Path& path)
    {
        const Items* level = &items;
        const Item* item = nullptr;
        for (int i : path) {
            item = &(*level)[size_t(i)];
            level = &item->items;
        }
        return *item;
    }

    static Items& arrayAt(Items& items, const Path& folder)
    {
        Items* level = &items;
        for (int i : folder)
            level = &(*level)[size_t(i)].items;
        return *level;
    }

    // Every item's pairing key: names of the submenus above, kind and name, and how many items of that
    // key come before it in the file.
    static void keysOf(const Items& items, const QString& above, std::map<QString, int>& seen, Path& path,
                       std::map<Path, QString>& keys)
    {
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            path.push_back(int(i));
            if (!item.separator) {
                // For a macro B inside top-level submenu S0 the key is /S:S0/M:B, stored as
                // /S:S0/M:B#0 for the first such B; children are keyed under the submenu's key
                // without its count, and seen counts each key across the whole tree.
                const QString key = above + "/" + (item.folder ? "S:" : "M:") + item.name;
                keys[path] = key + "#" + QString::number(seen[key]++);
                keysOf(item.items, key, seen, path, keys);
            }
            path.pop_back();
        }
    }

    static std::map<Path, QString> keysOf(const Items& items)
    {
        std::map<QString, int> seen;
        Path path;
        std::map<Path, QString> keys;
        keysOf(items, QString(), seen, path, keys);
        return keys;
    }

    // Depth-first in file order; on success path is left holding the found item's place.
    std::optional<Path> findId(const Items& items, int id, Path& path) const
    {
        for (size_t i = 0; i < items.size(); ++i) {
            path.push_back(int(i));
            if (items[i].id == id)
                return path;
            if (auto found = findId(items[i].items, id, path))
                return found;
            path.pop_back();
        }
        return std::nullopt;
    }

    // Where the counterpart of the picked-side item at s stands now: the item of its key it started with,
    // or what was made for it.
    std::optional<Path> counterpart(const Path& s) const
    {
        const auto known = m_counterparts.find(s);
        if (known == m_counterparts.end())
            return std::nullopt;
        Path path;
        // Counterparts are kept as ids, not paths, since insertions earlier in m_to shift
        // positions.
        return findId(m_to, known->second, path);
    }

    // Records copy, made for the picked-side item at s, and what it holds as their counterparts.
    void madeFor(const Path& s, const Item& copy)
    {
        // copy.items[k] matches source.items[k] because copyOf copies children one for one in
        // order, so the whole copied subtree is recorded.
        m_counterparts[s] = copy.id;
        const Item& source = at(m_from, s);
        for (size_t k = 0; k < source.items.size(); ++k) {
            Path child = s;
            child.push_back(int(k));
            madeFor(child, copy.items[k]);
        }
    }

    // The insertion index in folder: just after the counterpart of the nearest earlier sibling of
    // s that stands directly in folder, else 0; a non-separator is then moved past the last item
    // of the same kind and name there. For a folder holding A, B, A and a macro A with no placed
    // earlier sibling, the index is 3, so the A's already there keep their occurrence numbers.
    int indexFor(const Path& s, const Path& folder) const
    {
        int index = 0;
        for (int k = s.back() - 1; k >= 0; --k) {
            Path sibling = s;
            sibling.back() = k;
            const std::optional<Path> c = counterpart(sibling);
            if (c && Path(c->begin(), c->end() - 1) == folder) {
                index = c->back() + 1;
                break;
            }
        }
        const Item& item = at(m_from, s);
        if (!item.separator) {
            // arrayAt takes a non-const tree; here the level is only read.
            const Items& there = arrayAt(const_cast<Items&>(m_to), folder);
            for (size_t k = 0; k < there.size(); ++k) {
                if (!there[k].separator && there[k].folder == item.folder && there[k].name == item.name)
                    index = std::max(index, int(k) + 1);
            }
        }
        return index;
    }

    Item copyOf(const Item& item)
    {
        Item copy;
        copy.name = item.name;
        copy.folder = item.folder;
        copy.separator = item.separator;
        copy.id = ++m_lastId;
        if (item.folder) {
            for (const Item& child : item.items)
                copy.items.push_back(copyOf(child));
        } else if (!item.separator) {
            copy.content = item.content;
            // A key that is blank once trimmed leaves the copy without one; the source's hasKey is
            // not consulted, only its key text.
            copy.hasKey = !item.key.trimmed().isEmpty();
            copy.key = copy.hasKey ? item.key : QString();
        }
        return copy;
    }

    // Gives the path in m_to of the folder that receives the children of the picked-side submenu
    // at f, the empty path being the top level. Without a counterpart, the parent is found or made
    // first, then an empty submenu of the same name is inserted and recorded, so later siblings
    // land in it too.
    Path receivingFolder(const Path& f)
    {
        if (f.empty())
            return f;
        if (const std::optional<Path> c = counterpart(f))
            return *c;
        const Path parent = receivingFolder(Path(f.begin(), f.end() - 1));
        const int index = indexFor(f, parent);
        Item folder;
        folder.folder = true;
        folder.name = at(m_from, f).name;
        folder.id = ++m_lastId;
        m_counterparts[f] = folder.id;
        Items& there = arrayAt(m_to, parent);
        there.insert(there.begin() + index, folder);
        Path made = parent;
        made.push_back(index);
        return made;
    }

    // A paired submenu is merged child by child; a paired macro takes the picked content and key
    // where they differ; a paired separator is left alone. Anything unpaired is copied whole into
    // the receiving folder.
    void place(const Path& s)
    {
        const Item& item = at(m_from, s);
        if (const std::optional<Path> c = counterpart(s)) {
            if (item.folder) {
                for (size_t k = 0; k < item.items.size(); ++k) {
                    Path child = s;
                    child.push_back(int(k));
                    place(child);
                }
            } else if (!item.separator) {
                Item& there = const_cast<Item&>(at(m_to, *c));
                // The key in effect: a stored key counts only while hasKey is set; both sides are
                // compared trimmed.
                const QString was = there.hasKey ? there.key : QString();
                const bool content = there.content != item.content;
                const bool key = was.trimmed() != item.key.trimmed();
                if (content)
                    there.content = item.content;
                if (key) {
                    there.hasKey = !item.key.trimmed().isEmpty();
                    there.key = there.hasKey ? item.key : QString();
                }
                // One count per macro, even when content and key both change.
                m_replaced += content || key ? 1 : 0;
            }
            return;
        }
        const Path parent = receivingFolder(Path(s.begin(), s.end() - 1));
        const int index = indexFor(s, parent);
        Items& there = arrayAt(m_to, parent);
        // A separator that would land just before a separator is paired with it instead of adding
        // a second one.
        if (item.separator && size_t(index) < there.size() && there[size_t(index)].separator) {
            m_counterparts[s] = there[size_t(index)].id;
            return;
        }
        const Item copy = copyOf(item);
        madeFor(s, copy);
        there.insert(there.begin() + index, copy);
    }

    const Items m_from;
    Items m_to;
    std::map<Path, int> m_counterparts; // picked-side item -> id of its counterpart
    int m_lastId = 0;
    int m_replaced = 0;
};

// Paths in preorder, each parent before its children, which the outermost filter in the test
// relies on.
void collectPaths(const Items& items, Path& path, std::vector<Path>& paths)
{
    for (size_t i = 0; i < items.size(); ++i) {
        path.push_back(int(i));
        paths.push_back(path);
        collectPaths(items[i].items, path, paths);
        path.pop_back();
    }
}

// Rows written as indices from the top joined by commas, such as 0,2,1, the form passed to nodesAt
// and split back out of placedPaths.
QString rowPath(const Path& path)
{
    QStringList numbers;
    for (int i : path)
        numbers << QString::number(i);
    return numbers.join(',');
}

// True only for a strict descendant: a path is not within itself.
bool within(const Path& path, const Path& ancestor)
{
    return path.size() > ancestor.size() && std::equal(ancestor.begin(), ancestor.end(), path.begin());
}

TEST(PlacementPlanProperty, CopyAcrossRandomPairsGivesThePlacementWorkedOutOnTheTrees)
{
    constexpr int cases = 300;
    // A fixed seed keeps every case repeatable; the loop stops at the first fatal failure.
    Random random(20261217);
    QTemporaryDir folder;
    int replacing = 0, creating = 0, nothingToDo = 0, twinned = 0;
    for (int n = 0; n < cases && !testing::Test::HasFatalFailure(); ++n) {
        const Items from = randomItems(random, 0);
        const Items to = related(from, random, 0);
        std::vector<Path> all;
        Path scratch;
        collectPaths(from, scratch, all);
        // Now and then everything, else a few items anywhere.
        const bool everything = random.chance(0.2);
        std::vector<Path> picked;
        for (const Path& p : all) {
            // Everything means each top-level item, which carries all below it; otherwise each
            // item at any depth is picked with chance 0.25.
            if (everything ? p.size() == 1 : random.chance(0.25))
                picked.push_back(p);
        }
        // An item inside a picked submenu goes with it.
        std::vector<Path> outermost;
        // Comparing with the last kept path suffices because of preorder: a picked descendant of a
        // kept submenu follows it before anything outside that submenu.
        for (const Path& p : picked) {
            if (outermost.empty() || !within(p, outermost.back()))
                outermost.push_back(p);
        }
        // Each failure below reports the case number, both trees and the picked rows.
        SCOPED_TRACE(QStringLiteral("case %1\nfrom: %2\nto: %3\npicked: %4")
                         .arg(n)
                         .arg(T::render(from), T::render(to))
                         .arg([&] {
                             QStringList paths;
                             for (const Path& p : picked)
                                 paths << rowPath(p);
                             return paths.join(' ');
                         }())
                         .toStdString());

        const QString toPath = T::write(folder.filePath(QStringLiteral("Macros_To%1.plist").arg(n)), to);
        const QString fromPath =
            T::write(folder.filePath(QStringLiteral("Macros_From%1.plist").arg(n)), from);
        const LoadedTree toTree(toPath);
        const LoadedTree fromTree(fromPath);
        QStringList pickedRows;
        for (const Path& p : picked)
            pickedRows << rowPath(p);
        const QList<int> selected = T::nodesAt(fromTree.tree(), pickedRows);
        // The plan is made from trees loaded back from the written files and then run; an empty
        // result from runBatch is required before the file is checked.
        const PlacementPlan plan =
            PlacementPlan::copyAcross(fromTree.tree(), selected, toTree.tree(), toPath);
        ASSERT_EQ(T::runBatch(plan.commands()), QString());

        // Only outermost picks are placed, since place carries a picked submenu's contents itself.
        Placement expected(from, to);
        expected.copy(outermost);
        EXPECT_EQ(T::render(T::read(toPath)), T::render(expected.result()));
        EXPECT_EQ(plan.replaced(), expected.replaced());
        // Counts of cases that replaced, created or did nothing, checked once all cases have run.
        replacing += plan.replaced() > 0 ? 1 : 0;
        creating += plan.added() > 0 ? 1 : 0;
        nothingToDo += plan.commands().isEmpty() ? 1 : 0;

        const LoadedTree after(toPath);
        const MacroItemTree& source = fromTree.tree();
        const MacroDifferences::Side side = MacroDifferences::compare(source, after.tree()).left();
        // Pairing before the copy, left side: a negative entry marks a picked-side node that had
        // no counterpart.
        const QList<int> pairedBefore = MacroDifferences::pair(source, toTree.tree()).left;
        const auto picks = [&](int j) {
            // A subtree's nodes are taken as the range from s up to node(s).end, excluding end.
            return std::any_of(selected.begin(), selected.end(),
                               [&](int s) { return j >= s && j < source.node(s).end; });
        };
        // An earlier macro of the same name, not picked and without a counterpart, takes the copy's pairing.
        const auto unpickedTwinBefore = [&](int i) {
            // Only siblings before i count; the scan ends on reaching i.
            for (int j : source.children(source.node(i).parent)) {
                if (j >= i)
                    return false;
                if (source.isMacro(j) && source.node(j).item.name == source.node(i).item.name &&
                    pairedBefore.at(j) < 0 && !picks(j))
                    return true;
            }
            return false;
        };
        for (int s : selected) {
            for (int i = s; i < source.node(s).end; ++i) {
                const MacroDifferences::Verdict verdict = side.verdicts.at(i);
                if (source.node(i).item.isFolder) {
                    // A submenu is there; what differs inside it is judged item by item.
                    EXPECT_NE(verdict, MacroDifferences::Verdict::OnlyHere)
                        << source.namePath(i).join('/').toStdString();
                } else if (MacroDifferences::differs(verdict)) {
                    // A macro that still differs is allowed only with such an earlier twin;
                    // twinned counts these macros, not cases.
                    EXPECT_TRUE(unpickedTwinBefore(i))
                        << source.namePath(i).join('/').toStdString() << " still differs";
                    twinned += 1;
                }
            }
        }
        // The picked items' counterparts stand where the plan says.
        ASSERT_EQ(plan.placedPaths().size(), qsizetype(outermost.size()));
        const Items result = T::read(toPath);
        for (size_t k = 0; k < outermost.size(); ++k) {
            // Each placed path is followed step by step through the file read back and must end on
            // an item of the picked item's name and kind.
            const QStringList steps = plan.placedPaths().at(qsizetype(k)).split(',');
            const Items* level = &result;
            const Item* found = nullptr;
            for (const QString& step : steps) {
                const int i = step.toInt();
                ASSERT_LT(size_t(i), level->size()) << plan.placedPaths().at(qsizetype(k)).toStdString();
                found = &(*level)[size_t(i)];
                level = &found->items;
            }
            const Item* source = &from[size_t(outermost[k][0])];
            for (size_t d = 1; d < outermost[k].size(); ++d)
                source = &source->items[size_t(outermost[k][d])];
            EXPECT_EQ(found->name, source->name);
            EXPECT_EQ(found->folder, source->folder);
        }
    }
    // Replacements, new items and plans with nothing to do must all be exercised for this to mean much.
    EXPECT_GT(replacing, cases / 10);
    // With 300 cases: replacements in over 30 cases, additions in over 100, at least one empty
    // plan, and under 60 twinned macros in all.
    EXPECT_GT(creating, cases / 3);
    EXPECT_GT(nothingToDo, 0);
    // Most picks leave nothing differing at all.
    EXPECT_LT(twinned, cases / 5);
}

} // namespace
