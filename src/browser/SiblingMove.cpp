/*
 * Plans Move Up and Move Down by reducing the rows to one level, with that level's submenus closed
 * and only the neighbour selected, and letting RearrangePlan::compose move the neighbour to the
 * far side of the run. plan checks the selection and records the level, run and direction, which
 * pathAfter later uses to map any row path of the file to where it ends up.
 */
#include "browser/SiblingMove.h"

namespace
{

using Row = RearrangePlan::Row;

QString parentOf(const QString& path)
{
    const int comma = path.lastIndexOf(QLatin1Char(','));
    return comma < 0 ? QString() : path.left(comma);
}

int positionOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char(',')) + 1).toInt();
}

bool isWithin(const QString& path, const QString& folder)
{
    return path.startsWith(folder + QLatin1Char(','));
}

QString childPath(const QString& parent, int position)
{
    return parent.isEmpty() ? QString::number(position)
                            : parent + QLatin1Char(',') + QString::number(position);
}

} // namespace

SiblingMove SiblingMove::plan(const QList<Row>& rows, const QString& filePath, bool down)
{
    SiblingMove move;
    move.m_down = down;
    // The selected items that move themselves: rows inside a selected submenu go with it.
    QList<int> moving;
    const QString* lastMoving = nullptr;
    for (int i = 0; i < rows.size(); ++i) {
        // Rows come in list order, so rows inside a moving submenu follow it directly and can be
        // skipped by comparing with the last moving item alone.
        if (!rows[i].isSelected || (lastMoving && isWithin(rows[i].path, *lastMoving)))
            continue;
        lastMoving = &rows[i].path;
        moving << i;
    }
    if (moving.isEmpty()) {
        move.m_refusal = QStringLiteral("No row is selected");
        return move;
    }
    move.m_parent = parentOf(rows[moving.first()].path);
    move.m_first = positionOf(rows[moving.first()].path);
    move.m_last = move.m_first + int(moving.size()) - 1;
    // The run must be consecutive positions under one parent: "1,2" and "1,3" give first 2 and
    // last 3, while "1,2" and "1,4" are refused.
    for (int k = 0; k < moving.size(); ++k) {
        const QString& path = rows[moving[k]].path;
        if (parentOf(path) != move.m_parent || positionOf(path) != move.m_first + k) {
            move.m_refusal = QStringLiteral("The selected rows are not neighbours at one level");
            return move;
        }
    }

    // The level's items with their submenus closed; the neighbour alone is selected.
    const int neighbour = down ? move.m_last + 1 : move.m_first - 1;
    QList<Row> level;
    int neighbourRow = -1, gap = -1, siblings = 0;
    for (const Row& row : rows) {
        // With a parent, rows outside it (its ancestors and other branches) are kept as they
        // stand, and only rows deeper than the level inside it are dropped; at the top level every
        // deeper row is dropped.
        const bool atLevel = parentOf(row.path) == move.m_parent;
        // Rows inside the level's items are left out: their submenus count as closed.
        if (!atLevel && (move.m_parent.isEmpty() || isWithin(row.path, move.m_parent)))
            continue;
        if (!atLevel) {
            level << Row{row.path, row.isFolder, row.isOpen, false};
            continue;
        }
        const int position = positionOf(row.path);
        ++siblings;
        if (position == neighbour)
            neighbourRow = int(level.size());
        // Up: the neighbour goes into the gap below the run; down: into the gap above it.
        if (!down && position == move.m_last)
            gap = int(level.size()) + 1;
        // Example: a run at 1 to 2 moving down has neighbour 3, and the gap is the one above
        // position 1's row, so the neighbour lands before the run.
        if (down && position == move.m_first)
            gap = int(level.size());
        level << Row{row.path, row.isFolder, false, position == neighbour};
    }
    if (neighbourRow < 0 || neighbour < 0 || neighbour >= siblings) {
        move.m_refusal = down ? QStringLiteral("The rows are at the bottom of their level")
                              : QStringLiteral("The rows are at the top of their level");
        return move;
    }
    move.m_plan = RearrangePlan::compose(level, filePath, gap);
    move.m_refusal = move.m_plan.refusal();
    return move;
}

QString SiblingMove::pathAfter(const QString& rowPath) const
{
    const bool inLevel = m_parent.isEmpty() || isWithin(rowPath, m_parent);
    if (isRefused() || !inLevel)
        return rowPath;
    const int start = m_parent.isEmpty() ? 0 : int(m_parent.size()) + 1;
    const int comma = rowPath.indexOf(QLatin1Char(','), start);
    const QString rest = comma < 0 ? QString() : rowPath.mid(comma);
    const int position = rowPath.mid(start, comma < 0 ? -1 : comma - start).toInt();
    int after = position;
    // Run items shift by one and the neighbour jumps to the run's other end: with parent "2" and
    // run 1 to 2 moving up, "2,1" becomes "2,0" and "2,0,3" becomes "2,2,3".
    if (position >= m_first && position <= m_last)
        after = m_down ? position + 1 : position - 1;
    else if (!m_down && position == m_first - 1)
        after = m_last;
    else if (m_down && position == m_last + 1)
        after = m_first;
    return childPath(m_parent, after) + rest;
}
