/*
 * Captures a tree's view as row identities rather than list indices, so it can be laid back onto a
 * reloaded tree whose indices have moved. of reads the open folders, selected rows, current row
 * and top visible row from the tree's TreeRows; restoreTo looks each identity up again in the
 * tree's rows and applies it.
 */
#include "browser/TreeViewMemo.h"

#include "browser/MacroTree.h"

#include <QScrollBar>

TreeViewMemo TreeViewMemo::of(const MacroTree& tree)
{
    TreeViewMemo memo;
    const TreeRows& rows = tree.rows();
    for (int i : rows.openFolders())
        memo.m_open << RowIdentity::of(rows, i);
    for (int i : rows.selectedRows())
        memo.m_selected << RowIdentity::of(rows, i);
    memo.m_current = RowIdentity::of(rows, tree.rowOf(tree.currentItem()));
    memo.m_top = RowIdentity::of(rows, tree.rowOf(tree.itemAt(0, 0)));
    // The raw scroll offset is kept for when the row that was at the top can no longer be found.
    memo.m_scrolled = tree.verticalScrollBar()->value();
    return memo;
}

void TreeViewMemo::restoreTo(MacroTree& tree) const
{
    // In list order a folder comes after its parent, which is open by the time the folder is looked for.
    for (const RowIdentity& folder : m_open)
        tree.setRowExpanded(folder.findIn(tree.rows()), true);
    for (const RowIdentity& row : m_selected) {
        if (QTreeWidgetItem* item = tree.widgetRow(row.findIn(tree.rows())))
            item->setSelected(true);
    }
    if (QTreeWidgetItem* item = tree.widgetRow(m_current.findIn(tree.rows())))
        tree.setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    if (QTreeWidgetItem* item = tree.widgetRow(m_top.findIn(tree.rows())))
        tree.scrollToItem(item, QAbstractItemView::PositionAtTop);
    else
        tree.verticalScrollBar()->setValue(m_scrolled);
}
