#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// The plister commands that rearrange a browser's file when the user drags its selected rows to a gap
// between rows of the same browser, worked out from the visible rows alone.
//
// Every moved item is copied to its new place and then deleted at its old one. The moved rows end up,
// from the destination position on, in list order, whichever folders they come from. They are sorted
// into four groups around the gap (same-folder rows above it, that is with a list index below the gap,
// and below it; rows of other folders above and below it) and moved group by group. Each command is
// addressed on a small model of the arrays it touches, updated after every command, so no path goes
// stale however the groups mix.
class RearrangePlan
{
public:
    // One visible row, in list order, as the tree shows it.
    struct Row {
        QString path; // the row path, e.g. "3,0,2"
        bool isFolder = false;
        bool isOpen = false;
        bool isSelected = false;
        int itemCount = 0; // for a folder: the items its submenu holds, shown or not
    };

    // Where dragged rows land: a position in the array of a submenu or of the top level.
    struct Destination {
        QString folder;     // row path of the receiving submenu; empty for the top level
        int folderRow = -1; // list index of that submenu's row; -1 for the top level
        int position = 0;   // index in the receiving array at which the moved rows start
        int rowAbove = -1;  // the list row the moved rows follow; -1 above the first row
        QString refusal;    // why the drop cannot be made; empty when it can

        bool accepted() const { return refusal.isEmpty(); }
    };

    // Where the selected rows go when dropped into the gap above list row gap (gap == rows.size() for
    // the gap below the last row): after the row above the gap, as the first items of it when it is an
    // open submenu. The gap directly above the first selected row keeps the rows at that row's level; the
    // gap right after the last row of an open selected submenu puts them after that submenu, at its
    // level. Refused when nothing is selected, the gap is outside the list, the rows do not form a tree,
    // or the destination lies inside a selected row.
    static Destination destinationFor(const QList<Row>& rows, int gap);
    // Where the selected rows go when dropped onto the row of the submenu at list index folderRow, open
    // or closed: after its last item. Refused as destinationFor() refuses, and when that row is no folder.
    static Destination destinationInto(const QList<Row>& rows, int folderRow);

    // The plan for dropping the selected rows into gap on the file at filePath; a refused plan has no
    // commands.
    static RearrangePlan compose(const QList<Row>& rows, const QString& filePath, int gap);
    // The plan for dropping the selected rows onto the submenu row folderRow (destinationInto()).
    static RearrangePlan composeInto(const QList<Row>& rows, const QString& filePath, int folderRow);

    // Whether the drop is refused, and why.
    bool isRefused() const { return !m_destination.accepted(); }
    const QString& refusal() const { return m_destination.refusal; }
    // Where the rows go.
    const Destination& destination() const { return m_destination; }

    // The four groups in list order: own positions for rows of the destination folder, row paths for
    // the others, as the file stood before the first command.
    const QList<int>& sameFolderAbove() const { return m_sameFolderAbove; }
    const QList<int>& sameFolderBelow() const { return m_sameFolderBelow; }
    const QStringList& otherAbove() const { return m_otherAbove; }
    const QStringList& otherBelow() const { return m_otherBelow; }

    // The plister argument lists to run in this order, stopping at the first failure.
    const QList<QStringList>& commands() const { return m_commands; }
    // The destination folder's items after all commands, each named by its row path before the move.
    const QStringList& resultingOrder() const { return m_resultingOrder; }
    // The row path at which the item of list row row stands after all commands; empty for a refused plan.
    QString pathAfter(int row) const { return m_pathsAfter.value(row); }

private:
    // The plan for the destination found, the rows with a list index below gap counting as above it.
    static RearrangePlan composeFor(const QList<Row>& rows, const QString& filePath, int gap,
                                    const std::vector<int>& parents, const Destination& to);

    Destination m_destination;
    QList<int> m_sameFolderAbove;
    QList<int> m_sameFolderBelow;
    QStringList m_otherAbove;
    QStringList m_otherBelow;
    QList<QStringList> m_commands;
    QStringList m_resultingOrder;
    QStringList m_pathsAfter; // by list row
};
