#pragma once

#include "browser/TreeRows.h"

#include <QList>
#include <QStringList>

// A row of a tree as the user knows it, to be found again after its file changed: its row path and the
// names of the items along that path. At each level the item is taken at its old index while the name
// there still matches, else at the nearest index holding that name, so that an item whose index moved
// under the same path of names is found again.
class RowIdentity
{
public:
    // No row: found nowhere.
    RowIdentity() = default;

    // The identity of the row at list index i of rows; no row when there is none.
    static RowIdentity of(const TreeRows& rows, int i);

    // True when it names no row.
    bool isNull() const { return m_names.isEmpty(); }
    // The row path it had when taken, e.g. "3,0,2".
    QString path() const;
    // The names of the items along the path, the top-level one first.
    const QStringList& names() const { return m_names; }

    // The list index of the row with this identity in rows; -1 when it is not there or not shown (inside a
    // closed folder).
    int findIn(const TreeRows& rows) const;

private:
    QList<int> m_indices;
    QStringList m_names;
};
