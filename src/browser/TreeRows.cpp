/*
 * Keeps the rows of a macro tree as a flat list in display order, each row paired with its
 * selection flag, beside a hash from row path to item. setTopLevel and setRows start a fresh list,
 * open splices a folder's children in right after it, and close cuts out the run of rows whose
 * paths begin with the folder's path and a comma. Row paths are comma-joined child indices, so
 * list indices shift on every open or close while paths stay put.
 */
#include "browser/TreeRows.h"

void TreeRows::clear()
{
    m_rows.clear();
    m_items.clear();
    m_topLevel = 0;
}

void TreeRows::setTopLevel(QList<MacroItem> items)
{
    clear();
    m_rows.reserve(items.size());
    m_items.reserve(items.size());
    for (int i = 0; i < items.size(); ++i) {
        const QString path = childPath(QString(), i);
        // Each new top-level row starts closed and unselected; items.at(i) is read for the folder
        // flag before items[i] is moved into the hash and emptied.
        m_rows.append({TreeRow{path, items.at(i).isFolder, false}, false});
        m_items.emplace(path, std::move(items[i]));
    }
    m_topLevel = items.size();
}

void TreeRows::setRows(const MacroItemTree& tree, const QList<ViewRows::Row>& rows)
{
    clear();
    m_rows.reserve(rows.size());
    m_items.reserve(rows.size());
    for (const ViewRows::Row& shown : rows) {
        const MacroItemTree::Node& node = tree.node(shown.node);
        m_rows.append({TreeRow{node.path, node.item.isFolder, node.item.isFolder && shown.isOpen}, false});
        m_items.insert(node.path, node.item);
        // Top-level paths carry no comma ("3" against "3,0"), which is how top-level rows are
        // counted without a depth being passed in.
        if (!node.path.contains(QLatin1Char(',')))
            ++m_topLevel;
    }
}

bool TreeRows::open(int r, QList<MacroItem> items)
{
    if (r < 0 || r >= m_rows.size() || !m_rows.at(r).row.isFolder || m_rows.at(r).row.isOpen)
        return false;
    m_rows[r].row.isOpen = true;
    const QString parent = m_rows.at(r).row.path;
    QList<Entry> below;
    below.reserve(items.size());
    for (int k = 0; k < items.size(); ++k) {
        const QString path = childPath(parent, k);
        below.append({TreeRow{path, items.at(k).isFolder, false}, false});
        m_items.emplace(path, std::move(items[k]));
    }
    // The children are inserted as one block of default entries and then overwritten by move,
    // shifting the tail once; for r = 2 and three items the children land at indices 3, 4 and 5.
    m_rows.insert(r + 1, below.size(), Entry());
    std::move(below.begin(), below.end(), m_rows.begin() + r + 1);
    return true;
}

int TreeRows::close(int r)
{
    if (r < 0 || r >= m_rows.size())
        return 0;
    m_rows[r].row.isOpen = false;
    // The trailing comma keeps folder "1" from claiming row "10"; only "1,0", "1,2,3" and the like
    // match.
    const QString prefix = m_rows.at(r).row.path + QLatin1Char(',');
    int end = r + 1;
    while (end < m_rows.size() && m_rows.at(end).row.path.startsWith(prefix))
        ++end;
    m_rows.remove(r + 1, end - r - 1);
    // Every item below the folder goes, also those of rows a caller never listed.
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (it.key().size() > prefix.size() && it.key().startsWith(prefix))
            it = m_items.erase(it);
        else
            ++it;
    }
    // For a folder at 4 whose descendants stop before index 9, end is 9 and four rows were
    // removed.
    return end - r - 1;
}

TreeRow TreeRows::row(int i) const
{
    return i >= 0 && i < m_rows.size() ? m_rows.at(i).row : TreeRow();
}

MacroItem TreeRows::itemAt(int i) const
{
    return i >= 0 && i < m_rows.size() ? m_items.value(m_rows.at(i).row.path) : MacroItem();
}

int TreeRows::indexOfPath(const QString& path) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).row.path == path)
            return i;
    }
    return -1;
}

bool TreeRows::isSelected(int i) const
{
    return i >= 0 && i < m_rows.size() && m_rows.at(i).selected;
}

void TreeRows::setSelected(int i, bool selected)
{
    if (i >= 0 && i < m_rows.size())
        m_rows[i].selected = selected;
}

QList<int> TreeRows::selectedRows() const
{
    QList<int> rows;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).selected)
            rows << i;
    }
    return rows;
}

int TreeRows::firstSelected() const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).selected)
            return i;
    }
    return -1;
}

QList<int> TreeRows::openFolders() const
{
    QList<int> rows;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).row.isFolder && m_rows.at(i).row.isOpen)
            rows << i;
    }
    return rows;
}

QString TreeRows::childPath(const QString& parent, int k)
{
    return parent.isEmpty() ? QString::number(k) : parent + QLatin1Char(',') + QString::number(k);
}
