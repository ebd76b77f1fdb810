#pragma once

#include "browser/RearrangePlan.h"
#include "browser/RearrangeSpot.h"
#include "browser/ShortcutColumn.h"
#include "browser/ShownFile.h"
#include "browser/TreeRows.h"
#include "browser/ViewRows.h"
#include "model/MacroFileState.h"
#include "model/MacroItem.h"
#include "model/MacroWriter.h"
#include "platform/FileRef.h"

#include <QTreeWidget>

#include <memory>

class DragAutoScroll;
class FileWatch;
class TreeViewMemo;
class QMimeData;

// A macro plist shown as a tree of rows. Only the top level is built by load; the rows of a submenu are
// built when it opens and dropped when it closes, so the rows (TreeRows) hold exactly the visible rows,
// addressed by list index. The tree reads its file and reports what happens through signals; it knows
// nothing of the window around it. It watches the file it shows and shows it anew when another program
// changes it.
class MacroTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit MacroTree(QWidget* parent = nullptr);
    ~MacroTree() override;

    // The text shown for separator rows.
    void setSeparatorText(const QString& text) { m_separatorText = text; }
    // The file shown; none for an empty tree. Takes effect at the next load; the old file is no longer
    // watched.
    void setFile(const FileRef& file) { m_shown->setFile(file); }
    const FileRef& file() const { return m_shown->file(); }
    // Shows the bytes of the next load to seen before they are parsed (ShownFile::showNextRead).
    void showNextRead(ShownFile::BytesSeen seen) { m_shown->showNextRead(std::move(seen)); }
    // The state of the bytes the rows were built from: exactly what is shown; unknown when nothing was read.
    const MacroFileState& fileState() const { return m_shown->state(); }
    // The watch on the shown file (its settle time can be set).
    FileWatch& fileWatch() const { return m_shown->watch(); }
    // The array holding the top-level items of the loaded file.
    pugi::xml_node rootNode() const { return m_rootNode; }
    // The rows and their items.
    const TreeRows& rows() const { return m_rows; }
    // The last top-level index of the file at its last load (count - 1); kept while no file is set.
    int lastTopIndex() const { return m_lastTopIndex; }

    // Rebuilds the rows from the file: top level only, every folder closed, nothing selected.
    void load();
    // Shows only rows, nodes of items (read from the loaded file), in list order, each under its row path in
    // the file, so that edits and drags address the right items; until the next load rebuilds every row.
    void showRows(const MacroItemTree& items, const QList<ViewRows::Row>& rows);
    // True while showRows picks the rows: the tree then refuses to rearrange them.
    bool isFiltered() const { return m_filtered; }
    // Reports the item of list index r through detailShown.
    void showDetails(int r);
    // The drag payload of item.
    QString payloadOf(const MacroItem& item) const { return MacroWriter::payloadOf(item); }

    // The start of a drag: reports dragStarted and returns the selected rows' payloads.
    QMimeData* selectionMimeData();
    // Something was dropped on this tree: reports the fragments of the payloads it carries, in order.
    void dropPayloads(const QMimeData* data);
    // True when data is a drag of this tree's own rows.
    bool isOwnDrag(const QMimeData* data) const;
    // The gap at pos in the viewport: g for the gap above list row g, rowCount() below the last row.
    int gapAt(const QPoint& pos) const { return RearrangeSpot::gapAt(*this, pos); }

    // Number of rows in the list.
    int rowCount() const { return m_rows.count(); }
    // Row i of the list.
    TreeRow treeRow(int i) const { return m_rows.row(i); }
    // The widget row of list row i; nullptr when there is none.
    QTreeWidgetItem* widgetRow(int i) const;
    // The list index of a widget row of this tree; -1 for none.
    int rowOf(const QTreeWidgetItem* item) const;
    // Text shown by list row i.
    QString rowText(int i) const;
    // True when list row i is selected.
    bool isRowSelected(int i) const { return m_rows.isSelected(i); }
    // The lowest selected list index, -1 when none.
    int selectionIndex() const { return m_rows.firstSelected(); }
    // The list index of the current row (the one the keys move), -1 when none.
    int currentRowIndex() const { return rowOf(currentItem()); }
    // Selects list row i alone; -1 clears the selection.
    void setSelectionIndex(int i);
    // Opens or closes folder row i, running the same notices as the user's click; other rows stay as
    // they are.
    void setRowExpanded(int i, bool open);
    // Reloads after a change of the file with the same submenus open and the same row selected and shown.
    void reloadKeepingView();
    // Reloads after a change made elsewhere: the open submenus, the selected rows, the current row and the
    // row at the top are found again by identity (RowIdentity) where they still exist.
    void reloadFollowingItems();
    // Reloads as reloadFollowingItems does, putting back view (noted before the change) instead.
    void reloadRestoring(const TreeViewMemo& view);
    // Reloads after a change that moved rows: opens the folders at openPaths and selects the rows at
    // selectedPaths (row paths in the changed file), showing the first of them.
    void reloadShowing(const QStringList& openPaths, const QStringList& selectedPaths);
    // Removes every row and forgets every item.
    void deleteAllRows();
    // The rows in list order as the rearrangement planner sees them.
    QList<RearrangePlan::Row> planRows() const;

signals:
    // The file was (re)loaded.
    void loaded();
    // The item of the row at rowPath is to be shown in the detail fields (the row became current, or a
    // reload kept it).
    void detailShown(const QString& rowPath, const MacroItem& item);
    // The selected rows changed.
    void selectionChanged();
    // A drag of this tree's rows starts.
    void dragStarted();
    // That drag is over, dropped or not.
    void dragEnded();
    // Payloads were dropped on this tree; fragments holds the XML fragment of each valid one, in order.
    void fragmentsDropped(const QStringList& fragments);
    // Another program changed the file and the tree shows it anew (reloadFollowingItems); was is the state
    // shown before.
    void changedOutside(const MacroFileState& was);
    // Reading the file met something the user should hear of; message says what, word for word.
    void problemFound(const QString& message);
    // The folder at list index r was opened or closed.
    void rowOpened(int r);
    void rowClosed(int r);
    // This tree's own rows were dropped into the gap above list row gap (rowCount() for the end); the
    // rows stay as they are until the file changes and the tree is reloaded.
    void rearrangeRequested(int gap);
    // A rearrangement of this tree's own rows was refused because the rows are filtered.
    void rearrangeRefused();
    // This tree's own rows were dropped onto the row of the submenu at list index folderRow, to go to
    // its end; the rows stay as they are until the file changes.
    void rearrangeIntoRequested(int folderRow);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Row;

    // Builds the rows of the submenu at list index r below it.
    void expandRow(int r);
    // Forgets the items below the folder at list index r and removes their rows.
    void collapseRow(int r);
    // The row of item at row path.
    Row* makeRow(const MacroItem& item, const QString& path) const;
    // Makes the widget rows of every row, open folders expanded.
    void addRowWidgets();
    // The items of array, whose row path is parentPath ("" for the top level); malformed ones are told in
    // one message.
    QList<MacroItem> readItems(pugi::xml_node array, const QString& parentPath);
    // Accepts a drop from elsewhere as a copy, or ignores it; true when accepted.
    bool acceptCopy(QDropEvent* event) const;
    // Follows a drag of the tree's own rows: marks the spot under the pointer, accepting the drag where
    // the rows can go and ignoring it where they cannot.
    void trackOwnDrag(QDropEvent* event);
    // Marks spot, repainting when the mark changes.
    void showSpot(const RearrangeSpot& spot);
    void syncSelection();

    ShownFile* m_shown;
    bool m_followingItems = false; // reloading after an outside change, keeping the view by item
    bool m_filtered = false;       // showRows picked the rows
    pugi::xml_node m_rootNode;
    QString m_separatorText;
    ShortcutColumn m_shortcuts; // the clashes of the loaded file
    TreeRows m_rows;
    QList<Row*> m_widgetRows; // the widget row of each list index
    int m_lastTopIndex = 0;
    QByteArray m_dragOrigin;  // names this tree in the drags it starts
    RearrangeSpot m_dropSpot; // where a drag of the tree's own rows would put them
    DragAutoScroll* m_autoScroll;
};
