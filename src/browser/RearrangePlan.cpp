#include "browser/RearrangePlan.h"

#include "browser/TreeRow.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace
{

using Row = RearrangePlan::Row;

QString parentOf(const QString& rowPath)
{
    const int comma = rowPath.lastIndexOf(QLatin1Char(','));
    return comma < 0 ? QString() : rowPath.left(comma);
}

int positionOf(const QString& rowPath)
{
    return rowPath.mid(rowPath.lastIndexOf(QLatin1Char(',')) + 1).toInt();
}

// Whether rowPath is ancestor itself or lies anywhere below it.
bool isWithin(const QString& rowPath, const QString& ancestor)
{
    // Compared in place: a drag of many rows asks this for every pair of them.
    return rowPath.startsWith(ancestor) &&
           (rowPath.size() == ancestor.size() || rowPath.at(ancestor.size()) == QLatin1Char(','));
}

bool isOpenFolder(const Row& row)
{
    return row.isFolder && row.isOpen;
}

bool isRowPath(const QString& text)
{
    int digits = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char(',')) {
            if (digits == 0)
                return false;
            digits = 0;
        } else if (c < QLatin1Char('0') || c > QLatin1Char('9') || ++digits > 9) {
            return false;
        }
    }
    return digits > 0;
}

// Each row's parent as a list row (-1 for the top level), when the rows are a tree in list order: every
// row follows its parent's earlier children, and its parent is the top level or an open folder row above
// it whose children have not ended yet. Otherwise fault says which row does not fit.
std::vector<int> parentRows(const QList<Row>& rows, QString& fault)
{
    // The top level and the open folders the current row may still belong to, with their children so far.
    struct Open {
        QString path;
        int row = -1;
        int children = 0;
    };
    std::vector<Open> openChain = {{}};
    std::vector<int> parents;
    parents.reserve(size_t(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const QString& path = rows[i].path;
        bool fits = isRowPath(path);
        if (fits) {
            const QString parent = parentOf(path);
            while (!openChain.empty() && openChain.back().path != parent)
                openChain.pop_back();
            fits = !openChain.empty() && positionOf(path) == openChain.back().children++;
        }
        if (!fits) {
            fault = QStringLiteral("Row %1 (\"%2\") does not fit the rows above it").arg(i).arg(path);
            return {};
        }
        parents.push_back(openChain.back().row);
        if (isOpenFolder(rows[i]))
            openChain.push_back({path, i, 0});
    }
    return parents;
}

// The arrays a drag can touch (the top level and every open submenu) as nodes that know only their
// order. Commands applied here renumber exactly as they renumber the file, so the path of any node is
// its path in the file at that moment. A closed submenu is one node: its items travel with it.
class ItemArrays
{
public:
    static constexpr int topLevel = 0;

    // The rows with their parents as parentRows() gives them.
    ItemArrays(const QList<Row>& rows, const std::vector<int>& parents)
    {
        m_nodes.push_back({});
        for (int i = 0; i < rows.size(); ++i) {
            const int parent = parents[size_t(i)];
            m_rowNodes.push_back(add(parent < 0 ? topLevel : m_rowNodes[size_t(parent)], -1, i));
        }
    }

    int nodeOfRow(int row) const { return m_rowNodes[row]; }
    // The list row a node was made from: its own row, or for a copy the row of its source.
    int rowOf(int node) const { return m_nodes[node].row; }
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
        m_nodes.push_back({parent, row, {}});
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
    };
    std::vector<Node> m_nodes;
    std::vector<int> m_rowNodes;
};

// Composes the copies and deletes on the model, each addressed as the file stands when it runs.
class CommandComposer
{
public:
    CommandComposer(const QList<Row>& rows, const std::vector<int>& parents, const QString& filePath,
                    const RearrangePlan::Destination& to, const QList<int>& blockRows)
        : m_arrays(rows, parents), m_filePath(filePath), m_position(to.position), m_blockRows(blockRows),
          m_folder(to.folderRow < 0 ? ItemArrays::topLevel : m_arrays.nodeOfRow(to.folderRow))
    {
    }

    // Copies the item of row into the destination folder, next to the copies already made so that
    // the moved items stand in block order; before any command the moved items start at the
    // destination position.
    void copy(int row)
    {
        const int place = static_cast<int>(m_blockRows.indexOf(row));
        int index = -1;
        for (int later = place + 1; later < m_blockRows.size() && index < 0; ++later) {
            if (m_copies.contains(m_blockRows[later]))
                index = m_arrays.indexOf(m_copies.value(m_blockRows[later]));
        }
        for (int earlier = place - 1; earlier >= 0 && index < 0; --earlier) {
            if (m_copies.contains(m_blockRows[earlier]))
                index = m_arrays.indexOf(m_copies.value(m_blockRows[earlier])) + 1;
        }
        if (index < 0)
            index = m_position;
        const QString container =
            m_folder == ItemArrays::topLevel
                ? QStringLiteral("/submenu/")
                : TreeRow::toolPath(m_arrays.rowPath(m_folder)) + QStringLiteral("/submenu/");
        m_commands.append({QStringLiteral("insert"), QString::number(index), QStringLiteral("copy"),
                           m_filePath, sourceToolPath(row), m_filePath, container});
        m_copies.insert(row, m_arrays.add(m_folder, index, row));
    }

    // Deletes the item of row where it now lies.
    void remove(int row)
    {
        m_commands.append({QStringLiteral("delete"), m_filePath, sourceToolPath(row)});
        m_arrays.remove(m_arrays.nodeOfRow(row));
    }

    const QList<QStringList>& commands() const { return m_commands; }

    // Where each row's item stands once every command has run: a moved row at its copy, a row inside a
    // moved submenu below that copy, any other row where the deletes left it.
    QStringList pathsAfter(const QList<Row>& rows) const
    {
        const std::vector<QString> now = m_arrays.rowPaths();
        QStringList after;
        after.reserve(rows.size());
        std::vector<bool> travels(rows.size()); // moved, or inside a moved submenu
        for (int i = 0; i < rows.size(); ++i) {
            const int node = m_arrays.nodeOfRow(i);
            const int parent = m_arrays.parentNode(node);
            const int parentRow = parent == ItemArrays::topLevel ? -1 : m_arrays.rowOf(parent);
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

    // The destination folder's items, named by the row paths of the rows they come from.
    QStringList destinationOrder(const QList<Row>& rows) const
    {
        QStringList order;
        for (const int node : m_arrays.children(m_folder))
            order.append(rows[m_arrays.rowOf(node)].path);
        return order;
    }

private:
    QString sourceToolPath(int row) const
    {
        return TreeRow::toolPath(m_arrays.rowPath(m_arrays.nodeOfRow(row)));
    }

    ItemArrays m_arrays;
    const QString m_filePath;
    const int m_position;
    const QList<int> m_blockRows;
    const int m_folder;
    QHash<int, int> m_copies; // list row -> node of its copy
    QList<QStringList> m_commands;
};

template <typename List, typename Action> void lastToFirst(const List& list, Action action)
{
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        action(*it);
}

// destinationFor()'s answer; parents receives each row's parent row (parentRows()) when the rows form a
// tree, for the composer to build on without walking them again.
RearrangePlan::Destination findDestination(const QList<Row>& rows, int gap, std::vector<int>& parents)
{
    RearrangePlan::Destination to;
    if (gap < 0 || gap > rows.size()) {
        to.refusal = QStringLiteral("The gap %1 lies outside the list of %2 rows").arg(gap).arg(rows.size());
        return to;
    }
    parents = parentRows(rows, to.refusal);
    if (!to.accepted())
        return to;
    const auto first =
        std::find_if(rows.cbegin(), rows.cend(), [](const Row& row) { return row.isSelected; });
    if (first == rows.cend()) {
        to.refusal = QStringLiteral("No row is selected");
        return to;
    }

    // The list's own measure: the index the first selected row would take if it alone moved.
    const int firstSelected = static_cast<int>(first - rows.cbegin());
    const int newPosition = firstSelected < gap ? gap - 1 : gap;
    to.rowAbove = (firstSelected <= newPosition ? newPosition + 1 : newPosition) - 1;
    if (to.rowAbove >= 0) {
        const Row& above = rows[to.rowAbove];
        if (isOpenFolder(above)) {
            to.folder = above.path;
            to.folderRow = to.rowAbove;
        } else {
            to.folder = parentOf(above.path);
            to.folderRow = parents[size_t(to.rowAbove)];
            to.position = positionOf(above.path) + 1;
        }
    }

    // A submenu copied into itself would be deleted together with its copy.
    for (const Row& row : rows) {
        if (row.isSelected && !to.folder.isEmpty() && isWithin(to.folder, row.path)) {
            to.refusal =
                QStringLiteral("The rows cannot be moved into \"%1\", which moves with them").arg(row.path);
            return to;
        }
    }
    return to;
}

} // namespace

RearrangePlan::Destination RearrangePlan::destinationFor(const QList<Row>& rows, int gap)
{
    std::vector<int> parents;
    return findDestination(rows, gap, parents);
}

RearrangePlan RearrangePlan::compose(const QList<Row>& rows, const QString& filePath, int gap)
{
    RearrangePlan plan;
    std::vector<int> parents;
    plan.m_destination = findDestination(rows, gap, parents);
    if (plan.isRefused())
        return plan;
    const Destination& to = plan.m_destination;

    // Rows inside a selected submenu travel with it. Rows down to list row q, the one right below the
    // gap, count as above it.
    const int q = to.rowAbove + 1;
    QList<int> sameAboveRows, sameBelowRows, otherAboveRows, otherBelowRows;
    // A submenu's rows follow it directly in the list, so a row inside any moved submenu is inside the
    // last one that moved.
    const QString* lastMoved = nullptr;
    for (int i = 0; i < rows.size(); ++i) {
        const QString& path = rows[i].path;
        if (!rows[i].isSelected || (lastMoved && isWithin(path, *lastMoved)))
            continue;
        lastMoved = &path;
        const bool above = i <= q;
        if (parentOf(path) == to.folder) {
            (above ? sameAboveRows : sameBelowRows).append(i);
            (above ? plan.m_sameFolderAbove : plan.m_sameFolderBelow).append(positionOf(path));
        } else {
            (above ? otherAboveRows : otherBelowRows).append(i);
            (above ? plan.m_otherAbove : plan.m_otherBelow).append(path);
        }
    }

    CommandComposer composer(rows, parents, filePath, to,
                             otherAboveRows + sameAboveRows + sameBelowRows + otherBelowRows);
    const auto move = [&composer](int row) {
        composer.copy(row);
        composer.remove(row);
    };
    lastToFirst(sameBelowRows, move);
    lastToFirst(sameAboveRows, move);
    lastToFirst(otherBelowRows, move);
    lastToFirst(otherAboveRows, [&composer](int row) { composer.copy(row); });
    lastToFirst(otherAboveRows, [&composer](int row) { composer.remove(row); });

    plan.m_commands = composer.commands();
    plan.m_resultingOrder = composer.destinationOrder(rows);
    plan.m_pathsAfter = composer.pathsAfter(rows);
    return plan;
}
