#pragma once

#include "browser/TreeRow.h"
#include "model/MacroItem.h"
#include "platform/FileRef.h"

#include <QHash>
#include <QTreeWidget>

#include <memory>

class MacroDocument;
class QLineEdit;
class QMimeData;
class QPlainTextEdit;

// A macro plist shown as a tree of rows. Only the top level is built by load;
// the rows of a submenu are built when it opens and dropped when it closes, so
// the item table holds exactly the visible rows. Rows are also addressed by a
// flat "list index": the visible rows in order, depth first.
class MacroTree : public QTreeWidget
{
    Q_OBJECT
public:
    // MIME type of a drag from a browser: the payloads of the dragged rows, one text each.
    static const QString payloadMimeType;

    explicit MacroTree(QWidget* parent = nullptr);
    ~MacroTree() override;

    pugi::xml_node rootNode;                // the array holding the top-level items
    FileRef file;                           // the file shown; none for an empty browser
    QLineEdit* nameField = nullptr;         // name field of this side
    QPlainTextEdit* contentField = nullptr; // content field of this side
    QHash<QString, MacroItem> itemsByPath;  // row path -> item, for every row in the list

    // Rebuilds the rows from file: top level only, every folder closed, nothing selected.
    void load();
    // Builds the rows of the submenu at list index r below it.
    void expandRow(int r);
    // Forgets the items below the folder at list index r (its rows are removed by the list).
    void collapseRow(int r);
    // Shows the item of list index r in the detail fields of side s (1 left, 2 right).
    void showDetails(int r, int s);
    // Re-evaluates the buttons that act on this browser's selection.
    void onSelectionChanged();
    // The drag payload of item.
    QString payloadOf(const MacroItem& item) const;
    // Appends one item's XML fragment to the file (or creates the file) and reloads.
    void appendFragment(const QString& fragment);
    // Finds and loads the right browser's file for the right chooser's row type.
    void loadSource(int type);

    // The start of a drag: records the side and returns the dragged rows' payloads.
    QMimeData* selectionMimeData();
    // Something was dropped on this browser: saves each payload it carries, in order.
    void dropPayloads(const QMimeData* data);

    // Side number: 1 for the left browser (leftTree), 2 for the right one.
    int side() const;

    // Number of rows in the list.
    int rowCount() const;
    // Tag of list row i.
    TreeRow treeRow(int i) const;
    // Text shown by list row i.
    QString rowText(int i) const;
    // True when list row i is selected.
    bool isRowSelected(int i) const;
    // The lowest selected list index, -1 when none.
    int selectionIndex() const;
    // Selects list row i alone; -1 clears the selection.
    void setSelectionIndex(int i);
    // Opens or closes folder row i, running the same notices as the user's click; other rows stay as they
    // are.
    void setRowExpanded(int i, bool open);
    // Reloads after a change of the file with the same submenus open and the same row selected,
    // shown again in the fields of side.
    void reloadKeepingView(int side);
    // Removes every row and empties the item table.
    void deleteAllRows();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class Row;

    Row* rowAt(int i) const;
    int indexOf(const QTreeWidgetItem* item) const;
    Row* makeRow(const MacroItem& item, const QString& path) const;
    MacroItem readItem(pugi::xml_node dict) const;
    // Accepts a drop from elsewhere as a copy, or ignores it; true when accepted.
    bool acceptCopy(QDropEvent* event) const;
    void rowsChanged() { m_rowsValid = false; }

    std::unique_ptr<MacroDocument> m_document;
    mutable QList<Row*> m_rows;
    mutable bool m_rowsValid = false;
};
