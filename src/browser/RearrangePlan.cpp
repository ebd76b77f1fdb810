#include "browser/RearrangePlan.h"

#include "browser/RearrangeComposer.h"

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

template <typename List, typename Action> void lastToFirst(const List& list, Action action)
{
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        action(*it);
}

// The checks every drop starts with; parents receives each row's parent row (parentRows()) when the rows
// form a tree, and firstSelected the first selected row.
QString refusalOfRows(const QList<Row>& rows, std::vector<int>& parents, int& firstSelected)
{
    QString refusal;
    parents = parentRows(rows, refusal);
    if (!refusal.isEmpty())
        return refusal;
    const auto first =
        std::find_if(rows.cbegin(), rows.cend(), [](const Row& row) { return row.isSelected; });
    if (first == rows.cend())
        return QStringLiteral("No row is selected");
    firstSelected = static_cast<int>(first - rows.cbegin());
    return {};
}

// Makes the rows follow list row row at its level.
void placeAfter(const QList<Row>& rows, const std::vector<int>& parents, int row,
                RearrangePlan::Destination& to)
{
    to.folder = parentOf(rows[row].path);
    to.folderRow = parents[size_t(row)];
    to.position = positionOf(rows[row].path) + 1;
}

// A submenu copied into itself would be deleted together with its copy.
void refuseInsideSelected(const QList<Row>& rows, RearrangePlan::Destination& to)
{
    for (const Row& row : rows) {
        if (row.isSelected && (to.folderRow >= 0 && isWithin(to.folder, row.path))) {
            to.refusal =
                QStringLiteral("The rows cannot be moved into \"%1\", which moves with them").arg(row.path);
            return;
        }
    }
}

// The outermost selected open submenu whose rows end right above gap and take in list row row; -1 for
// none. A drop there means "after that submenu".
int selectedSubmenuEndingAt(const QList<Row>& rows, const std::vector<int>& parents, int row, int gap)
{
    int found = -1;
    for (int r = isOpenFolder(rows[row]) ? row : parents[size_t(row)]; r >= 0; r = parents[size_t(r)]) {
        if (gap < rows.size() && isWithin(rows[gap].path, rows[r].path))
            break;
        if (rows[r].isSelected)
            found = r;
    }
    return found;
}

// destinationFor()'s answer, with parents as refusalOfRows() gives them.
RearrangePlan::Destination findDestination(const QList<Row>& rows, int gap, std::vector<int>& parents)
{
    RearrangePlan::Destination to;
    if (gap < 0 || gap > rows.size()) {
        to.refusal = QStringLiteral("The gap %1 lies outside the list of %2 rows").arg(gap).arg(rows.size());
        return to;
    }
    int firstSelected = -1;
    to.refusal = refusalOfRows(rows, parents, firstSelected);
    if (!to.accepted())
        return to;

    // Directly above the first selected row the rows stay where that row stands, at its level.
    if (gap == firstSelected) {
        to.rowAbove = firstSelected;
        placeAfter(rows, parents, firstSelected, to);
        refuseInsideSelected(rows, to);
        return to;
    }
    to.rowAbove = gap - 1;
    if (to.rowAbove >= 0) {
        const Row& above = rows[to.rowAbove];
        if (isOpenFolder(above)) {
            to.folder = above.path;
            to.folderRow = to.rowAbove;
        } else {
            placeAfter(rows, parents, to.rowAbove, to);
        }
    }
    refuseInsideSelected(rows, to);
    if (!to.accepted()) {
        if (const int submenu = selectedSubmenuEndingAt(rows, parents, to.rowAbove, gap); submenu >= 0) {
            to.refusal.clear();
            placeAfter(rows, parents, submenu, to);
            refuseInsideSelected(rows, to);
        }
    }
    return to;
}

// destinationInto()'s answer, with parents as refusalOfRows() gives them.
RearrangePlan::Destination findDestinationInto(const QList<Row>& rows, int folderRow,
                                               std::vector<int>& parents)
{
    RearrangePlan::Destination to;
    if (folderRow < 0 || folderRow >= rows.size() || !rows[folderRow].isFolder) {
        to.refusal = QStringLiteral("Row %1 is no submenu").arg(folderRow);
        return to;
    }
    int firstSelected = -1;
    to.refusal = refusalOfRows(rows, parents, firstSelected);
    if (!to.accepted())
        return to;
    to.folder = rows[folderRow].path;
    to.folderRow = folderRow;
    to.rowAbove = folderRow;
    to.position = rows[folderRow].itemCount;
    if (rows[folderRow].isOpen) {
        // Its shown rows count, and the moved rows follow the last of them.
        to.position = 0;
        for (int i = folderRow + 1; i < rows.size() && isWithin(rows[i].path, to.folder); ++i) {
            to.rowAbove = i;
            to.position += parents[size_t(i)] == folderRow ? 1 : 0;
        }
    }
    refuseInsideSelected(rows, to);
    return to;
}

} // namespace

RearrangePlan::Destination RearrangePlan::destinationFor(const QList<Row>& rows, int gap)
{
    std::vector<int> parents;
    return findDestination(rows, gap, parents);
}

RearrangePlan::Destination RearrangePlan::destinationInto(const QList<Row>& rows, int folderRow)
{
    std::vector<int> parents;
    return findDestinationInto(rows, folderRow, parents);
}

RearrangePlan RearrangePlan::compose(const QList<Row>& rows, const QString& filePath, int gap)
{
    std::vector<int> parents;
    const Destination to = findDestination(rows, gap, parents);
    return composeFor(rows, filePath, gap, parents, to);
}

RearrangePlan RearrangePlan::composeInto(const QList<Row>& rows, const QString& filePath, int folderRow)
{
    std::vector<int> parents;
    const Destination to = findDestinationInto(rows, folderRow, parents);
    // The rows go after the submenu's last shown row: as if dropped into the gap below it.
    return composeFor(rows, filePath, to.rowAbove + 1, parents, to);
}

RearrangePlan RearrangePlan::composeFor(const QList<Row>& rows, const QString& filePath, int gap,
                                        const std::vector<int>& parents, const Destination& to)
{
    RearrangePlan plan;
    plan.m_destination = to;
    if (plan.isRefused())
        return plan;

    // Rows inside a selected submenu travel with it. A row counts as above the gap when its list index
    // is below it.
    QList<int> sameAboveRows, sameBelowRows, otherAboveRows, otherBelowRows, moved;
    // A submenu's rows follow it directly in the list, so a row inside any moved submenu is inside the
    // last one that moved.
    const QString* lastMoved = nullptr;
    for (int i = 0; i < rows.size(); ++i) {
        const QString& path = rows[i].path;
        if (!rows[i].isSelected || (lastMoved && isWithin(path, *lastMoved)))
            continue;
        lastMoved = &path;
        moved.append(i);
        const bool above = i < gap;
        if (parentOf(path) == to.folder) {
            (above ? sameAboveRows : sameBelowRows).append(i);
            (above ? plan.m_sameFolderAbove : plan.m_sameFolderBelow).append(positionOf(path));
        } else {
            (above ? otherAboveRows : otherBelowRows).append(i);
            (above ? plan.m_otherAbove : plan.m_otherBelow).append(path);
        }
    }

    // The moved rows keep their list order, whichever folders they come from.
    RearrangeComposer composer(rows, parents, filePath, to, moved);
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
