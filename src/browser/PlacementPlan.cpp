#include "browser/PlacementPlan.h"

#include "browser/ItemInsertCommands.h"
#include "browser/MacroDifferences.h"
#include "model/MacroShortcut.h"

#include <QHash>
#include <QHashFunctions>

#include <algorithm>
#include <vector>

namespace
{

// The key that tells items apart among their siblings for pairing: kind and name; empty for a separator.
QString siblingKey(const MacroItem& item)
{
    if (item.isSeparator())
        return {};
    return (item.isFolder ? QLatin1Char('S') : QLatin1Char('M')) + item.name;
}

} // namespace

// The receiving file's items as the commands composed so far leave them, and the commands themselves. The
// top level is node 0; node i + 1 is node i of the receiving tree, and copies follow.
class PlacementPlan::Composer
{
public:
    Composer(const MacroItemTree& to, const QString& toFile) : m_to(to), m_commands(toFile)
    {
        m_nodes.reserve(size_t(to.size()) + 1);
        for (int i = 0; i < to.size(); ++i) {
            const MacroItemTree::Node& node = to.node(i);
            add(node.parent + 1, -1, siblingKey(node.item), node.item.isSeparator());
        }
    }

    // Copy to Other Side of selected, nodes of from.
    void copyAcross(const MacroItemTree& from, QList<int> selected, PlacementPlan& plan)
    {
        m_from = &from;
        m_counterpart.assign(size_t(from.size()), -1);
        const QList<int> pairs = MacroDifferences::pair(from, m_to).left;
        for (int i = 0; i < from.size(); ++i)
            m_counterpart[size_t(i)] = pairs.at(i) < 0 ? -1 : pairs.at(i) + 1;
        m_previousSibling.assign(size_t(from.size()), -1);
        for (int i = -1; i < from.size(); ++i) {
            int previous = -1;
            for (int child : from.children(i)) {
                m_previousSibling[size_t(child)] = previous;
                previous = child;
            }
        }
        std::sort(selected.begin(), selected.end());
        selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
        QList<int> picked;
        int coveredUpTo = -1; // one past the last node below the last picked submenu
        for (int s : std::as_const(selected)) {
            if (s < 0 || s >= from.size() || s < coveredUpTo)
                continue;
            picked << s;
            coveredUpTo = from.node(s).end;
            place(s);
        }
        for (int s : std::as_const(picked))
            plan.m_placedPaths << rowPath(m_counterpart[size_t(s)]);
        plan.m_replaced = m_replaced;
        plan.m_added = m_added;
        plan.m_commands = m_commands.takeCommands();
    }

private:
    struct Node {
        int parent = -1;
        std::vector<int> children;
        QString key;
        bool separator = false;
        mutable int indexHint = 0;
    };

    // Adds a node under parent at index (-1: the end); returns it.
    int add(int parent, int index, const QString& key, bool separator)
    {
        const int node = int(m_nodes.size());
        m_nodes.push_back({parent, {}, key, separator, 0});
        std::vector<int>& siblings = m_nodes[size_t(parent)].children;
        const size_t at = index < 0 ? siblings.size() : size_t(index);
        siblings.insert(siblings.begin() + qsizetype(at), node);
        m_nodes[size_t(node)].indexHint = int(at);
        if (!key.isEmpty())
            m_lastOfKey.insert({parent, key}, node); // every copy goes after the items of its key
        return node;
    }

    int indexOf(int node) const
    {
        const Node& n = m_nodes[size_t(node)];
        const std::vector<int>& siblings = m_nodes[size_t(n.parent)].children;
        // Items are mostly added after the ones looked up last, which leaves their indices as they were.
        if (size_t(n.indexHint) < siblings.size() && siblings[size_t(n.indexHint)] == node)
            return n.indexHint;
        n.indexHint = int(std::find(siblings.begin(), siblings.end(), node) - siblings.begin());
        return n.indexHint;
    }

    QString rowPath(int node) const
    {
        QString path;
        for (; node > 0; node = m_nodes[size_t(node)].parent)
            path = path.isEmpty() ? QString::number(indexOf(node))
                                  : QString::number(indexOf(node)) + QLatin1Char(',') + path;
        return path;
    }

    int childCount(int node) const { return int(m_nodes[size_t(node)].children.size()); }

    // The index that source node s of from takes in the array of parent: after the counterpart of its
    // nearest preceding sibling that has one there (first when none has), and after every item of its own
    // key, so that copies of a name keep the order in which pairing counts them.
    int placeIndex(int s, int parent) const
    {
        int index = 0;
        for (int sibling = m_previousSibling[size_t(s)]; sibling >= 0;
             sibling = m_previousSibling[size_t(sibling)]) {
            const int c = m_counterpart[size_t(sibling)];
            if (c >= 0 && m_nodes[size_t(c)].parent == parent) {
                index = indexOf(c) + 1;
                break;
            }
        }
        const QString key = siblingKey(m_from->node(s).item);
        if (!key.isEmpty()) {
            if (const auto last = m_lastOfKey.find({parent, key}); last != m_lastOfKey.end())
                index = std::max(index, indexOf(last.value()) + 1);
        }
        return index;
    }

    // The receiving submenu for the items of submenu f of from (-1: the top level), made where missing.
    int receivingFolder(int f)
    {
        if (f < 0)
            return 0;
        if (m_counterpart[size_t(f)] >= 0)
            return m_counterpart[size_t(f)];
        const int parent = receivingFolder(m_from->node(f).parent);
        const int index = placeIndex(f, parent);
        const MacroItem& item = m_from->node(f).item;
        m_commands.insertEmptySubmenu(item.name, rowPath(parent), index, childCount(parent));
        m_counterpart[size_t(f)] = add(parent, index, siblingKey(item), false);
        ++m_added;
        return m_counterpart[size_t(f)];
    }

    // Adds the copy of node s of from and everything below it to the model, under parent at index.
    void addCopy(int s, int parent, int index)
    {
        const MacroItem& item = m_from->node(s).item;
        const int node = add(parent, index, siblingKey(item), item.isSeparator());
        m_counterpart[size_t(s)] = node;
        for (int child : m_from->children(s))
            addCopy(child, node, -1);
    }

    void place(int s)
    {
        const MacroItemTree::Node& source = m_from->node(s);
        const int c = m_counterpart[size_t(s)];
        if (c >= 0) {
            if (source.item.isFolder) {
                for (int child : m_from->children(s))
                    place(child);
            } else if (!source.item.isSeparator() && c <= m_to.size()) {
                // Only a macro of the file pairs with a macro; separators and copies are never replaced.
                replace(source.item, c);
            }
            return;
        }
        const int parent = receivingFolder(source.parent);
        const int index = placeIndex(s, parent);
        if (source.item.isSeparator()) {
            const std::vector<int>& siblings = m_nodes[size_t(parent)].children;
            if (size_t(index) < siblings.size() && m_nodes[size_t(siblings[size_t(index)])].separator) {
                m_counterpart[size_t(s)] = siblings[size_t(index)];
                return;
            }
        }
        m_commands.insert(*m_from, s, rowPath(parent), index, childCount(parent));
        addCopy(s, parent, index);
        ++m_added;
    }

    // Gives the counterpart c, a macro of the receiving file, the content and shortcut of item.
    void replace(const MacroItem& item, int c)
    {
        const MacroItem& there = m_to.node(c - 1).item;
        const bool content = item.content != there.content;
        const bool shortcut = !MacroShortcut::sameStored(item.shortcut, there.shortcut);
        if (!content && !shortcut)
            return;
        const QString path = rowPath(c);
        if (content)
            m_commands.setContent(path, item.content);
        if (shortcut)
            m_commands.setShortcut(path, there.hasKey, item.shortcut);
        ++m_replaced;
    }

    // A key among the items of one submenu.
    struct KeyOf {
        int parent;
        QString key;
        bool operator==(const KeyOf& other) const { return parent == other.parent && key == other.key; }
        friend size_t qHash(const KeyOf& k, size_t seed) { return qHashMulti(seed, k.parent, k.key); }
    };

    const MacroItemTree& m_to;
    const MacroItemTree* m_from = nullptr;
    ItemInsertCommands m_commands;
    std::vector<Node> m_nodes = {Node{}};
    QHash<KeyOf, int> m_lastOfKey;
    std::vector<int> m_counterpart;     // by node of from: its node here, -1 for none yet
    std::vector<int> m_previousSibling; // by node of from
    int m_replaced = 0;
    int m_added = 0;
};

PlacementPlan PlacementPlan::copyAcross(const MacroItemTree& from, const QList<int>& selected,
                                        const MacroItemTree& to, const QString& toFile)
{
    PlacementPlan plan;
    Composer(to, toFile).copyAcross(from, selected, plan);
    return plan;
}

PlacementPlan PlacementPlan::insertAt(const MacroItemTree& items, const QString& folder, int position,
                                      int size, const QString& toFile)
{
    PlacementPlan plan;
    ItemInsertCommands commands(toFile);
    position = std::clamp(position, 0, size);
    const QString prefix = folder.isEmpty() ? QString() : folder + QLatin1Char(',');
    for (int node : items.children(-1)) {
        commands.insert(items, node, folder, position, size);
        plan.m_placedPaths << prefix + QString::number(position);
        ++position;
        ++size;
        ++plan.m_added;
    }
    plan.m_commands = commands.takeCommands();
    return plan;
}
