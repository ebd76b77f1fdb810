#include "browser/RearrangeComposer.h"

#include "browser/TreeRow.h"
#include "browser/TreeRows.h"

// The arrays a drag can touch (the top level and every open submenu) as nodes that know only their
// order. Commands applied here renumber exactly as they renumber the file, so the path of any node is
// its path in the file at that moment. A closed submenu is one node: its items travel with it.
class RearrangeComposer::Arrays
{
public:
    static constexpr int topLevel = 0;

    // The rows with their parents as parentRows() gives them.
    Arrays(const QList<RearrangePlan::Row>& rows, const std::vector<int>& parents)
    {
        m_nodes.push_back({});
        for (int i = 0; i < rows.size(); ++i) {
            const int parent = parents[size_t(i)];
            m_rowNodes.push_back(add(parent < 0 ? topLevel : m_rowNodes[size_t(parent)], -1, i));
        }
    }

    // Gives the closed folder of list row row its count items, which no row shows, so that moved items
    // can follow them.
    void addHiddenItems(int row, int count)
    {
        for (int k = 0; k < count; ++k)
            m_nodes[add(m_rowNodes[size_t(row)], -1, -1)].hidden = k;
    }

    int nodeOfRow(int row) const { return m_rowNodes[row]; }
    // The list row a node was made from: its own row, or for a copy the row of its source; -1 for a
    // hidden item.
    int rowOf(int node) const { return m_nodes[node].row; }
    // The index of a hidden item in its closed folder as the file stood; -1 for the others.
    int hiddenIndexOf(int node) const { return m_nodes[node].hidden; }
    const std::vector<int>& children(int node) const { return m_nodes[node].children; }

    int parentNode(int node) const { return m_nodes[node].parent; }

    int indexOf(int node) const
    {
        const std::vector<int>& siblings = m_nodes[m_nodes[node].parent].children;
        for (std::size_t i = 0; i < siblings.size(); ++i) {
            if (siblings[i] == node)
                return static_cast<int>(i);
        }
        return -1;
    }

    // The node's row path as the file now stands.
    QString rowPath(int node) const
    {
        QStringList numbers;
        for (; node != topLevel; node = m_nodes[node].parent)
            numbers.prepend(QString::number(indexOf(node)));
        return numbers.join(QLatin1Char(','));
    }

    // Every node's row path as the file now stands, by node; empty for the top level and for nodes the
    // commands took out. One walk, where rowPath() would search each node's siblings.
    std::vector<QString> rowPaths() const
    {
        std::vector<QString> paths(m_nodes.size());
        std::vector<int> pending = {topLevel};
        while (!pending.empty()) {
            const int node = pending.back();
            pending.pop_back();
            const std::vector<int>& children = m_nodes[node].children;
            for (std::size_t i = 0; i < children.size(); ++i) {
                const QString index = QString::number(i);
                paths[children[i]] = node == topLevel ? index : paths[node] + QLatin1Char(',') + index;
                pending.push_back(children[i]);
            }
        }
        return paths;
    }

    // Places a new node made from row into parent's array at index (-1: after the last one).
    int add(int parent, int index, int row)
    {
        m_nodes.push_back({parent, row, {}, -1});
        const int node = static_cast<int>(m_nodes.size()) - 1;
        std::vector<int>& siblings = m_nodes[parent].children;
        siblings.insert(index < 0 ? siblings.end() : siblings.begin() + index, node);
        return node;
    }

    void remove(int node)
    {
        std::vector<int>& siblings = m_nodes[m_nodes[node].parent].children;
        siblings.erase(siblings.begin() + indexOf(node));
    }

private:
    struct Node {
        int parent = -1;
        int row = -1;
        std::vector<int> children;
        int hidden = -1;
    };
    std::vector<Node> m_nodes;
    std::vector<int> m_rowNodes;
};

RearrangeComposer::RearrangeComposer(const QList<RearrangePlan::Row>& rows, const std::vector<int>& parents,
                                     const QString& filePath, const RearrangePlan::Destination& to,
                                     const QList<int>& blockRows)
    : m_arrays(std::make_unique<Arrays>(rows, parents)), m_filePath(filePath), m_position(to.position),
      m_blockRows(blockRows)
{
    if (to.folderRow >= 0) {
        m_folder = m_arrays->nodeOfRow(to.folderRow);
        // A closed destination's items are in no row; the moved items go after them.
        if (!rows[to.folderRow].isOpen)
            m_arrays->addHiddenItems(to.folderRow, rows[to.folderRow].itemCount);
    }
}

RearrangeComposer::~RearrangeComposer() = default;

void RearrangeComposer::copy(int row)
{
    const int place = static_cast<int>(m_blockRows.indexOf(row));
    int index = -1;
    for (int later = place + 1; later < m_blockRows.size() && index < 0; ++later) {
        if (m_copies.contains(m_blockRows[later]))
            index = m_arrays->indexOf(m_copies.value(m_blockRows[later]));
    }
    for (int earlier = place - 1; earlier >= 0 && index < 0; --earlier) {
        if (m_copies.contains(m_blockRows[earlier]))
            index = m_arrays->indexOf(m_copies.value(m_blockRows[earlier])) + 1;
    }
    if (index < 0)
        index = m_position;
    const QString container = m_folder == Arrays::topLevel ? QStringLiteral("/submenu/")
                                                           : TreeRow::toolPath(m_arrays->rowPath(m_folder)) +
                                                                 QStringLiteral("/submenu/");
    m_commands.append({QStringLiteral("insert"), QString::number(index), QStringLiteral("copy"), m_filePath,
                       sourceToolPath(row), m_filePath, container});
    m_copies.insert(row, m_arrays->add(m_folder, index, row));
}

void RearrangeComposer::remove(int row)
{
    m_commands.append({QStringLiteral("delete"), m_filePath, sourceToolPath(row)});
    m_arrays->remove(m_arrays->nodeOfRow(row));
}

QStringList RearrangeComposer::pathsAfter(const QList<RearrangePlan::Row>& rows) const
{
    const std::vector<QString> now = m_arrays->rowPaths();
    QStringList after;
    after.reserve(rows.size());
    std::vector<bool> travels(rows.size()); // moved, or inside a moved submenu
    for (int i = 0; i < rows.size(); ++i) {
        const int node = m_arrays->nodeOfRow(i);
        const int parent = m_arrays->parentNode(node);
        const int parentRow = parent == Arrays::topLevel ? -1 : m_arrays->rowOf(parent);
        if (m_copies.contains(i)) {
            after.append(now[m_copies.value(i)]);
            travels[i] = true;
        } else if (parentRow >= 0 && travels[parentRow]) {
            // List order puts a parent row before its children, so its new path is known.
            after.append(after[parentRow] + rows[i].path.mid(rows[parentRow].path.size()));
            travels[i] = true;
        } else {
            after.append(now[node]);
        }
    }
    return after;
}

QStringList RearrangeComposer::destinationOrder(const QList<RearrangePlan::Row>& rows) const
{
    QStringList order;
    for (const int node : m_arrays->children(m_folder)) {
        const int row = m_arrays->rowOf(node);
        order.append(row >= 0 ? rows[row].path
                              : TreeRows::childPath(rows[m_arrays->rowOf(m_folder)].path,
                                                    m_arrays->hiddenIndexOf(node)));
    }
    return order;
}

QString RearrangeComposer::sourceToolPath(int row) const
{
    return TreeRow::toolPath(m_arrays->rowPath(m_arrays->nodeOfRow(row)));
}
