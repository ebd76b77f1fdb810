#include "browser/MacroTree.h"

#include "browser/DragAutoScroll.h"
#include "browser/DragMimeData.h"
#include "browser/ItemArrayReader.h"
#include "browser/MacroTreeRow.h"
#include "browser/RowPaths.h"
#include "browser/ShownFile.h"
#include "browser/TreeViewMemo.h"
#include "model/MacroDocument.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

MacroTree::MacroTree(QWidget* parent)
    : QTreeWidget(parent), m_shown(new ShownFile(this)), m_dragOrigin(DragMimeData::newOrigin()),
      m_autoScroll(new DragAutoScroll(this))
{
    ShortcutColumn::setUp(*this);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setUniformRowHeights(true);

    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (const int r = rowOf(item); r >= 0)
            expandRow(r);
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (const int r = rowOf(item); r >= 0)
            collapseRow(r);
    });
    // Whatever makes a row current (a click, the keys, type-ahead, a reload) shows its item; a reload after
    // an outside change reports the item found again through changedOutside instead. A move between the
    // columns of one row shows nothing anew.
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                if (!m_followingItems && current != previous)
                    showDetails(rowOf(current));
            });
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        syncSelection();
        emit selectionChanged();
    });
    // Scrolled under a still pointer, the rows below it change.
    connect(m_autoScroll, &DragAutoScroll::scrolled, this,
            [this](const QPoint& pos) { showSpot(RearrangeSpot::at(*this, pos)); });
    connect(m_shown, &ShownFile::changedElsewhere, this, [this] {
        const MacroFileState was = fileState();
        reloadFollowingItems();
        emit changedOutside(was);
    });
}

MacroTree::~MacroTree() = default;

QList<MacroItem> MacroTree::readItems(pugi::xml_node array, const QString& parentPath)
{
    ItemArrayReader::Items read = ItemArrayReader::read(array, parentPath, file().name());
    if (!read.problem.isEmpty())
        emit problemFound(read.problem);
    return std::move(read.items);
}

MacroTree::Row* MacroTree::makeRow(const MacroItem& item, const QString& path) const
{
    const bool separator = !item.isFolder && item.isSeparator();
    auto* row = item.isFolder || separator
                    ? new Row(separator ? m_separatorText : item.name)
                    : new Row(item.name, ShortcutColumn::text(item.shortcut), m_shortcuts.clashNote(path));
    if (item.isFolder)
        row->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return row;
}

void MacroTree::load()
{
    // The items point into the document: rows and items go before the file is read again.
    deleteAllRows();
    m_rootNode = pugi::xml_node();
    if (const QString problem = m_shown->read(); !problem.isEmpty())
        emit problemFound(problem);
    if (!file().isNull()) {
        m_rootNode = m_shown->document().rootNode();
        m_shortcuts.read(m_rootNode);
        m_rows.setTopLevel(readItems(m_rootNode, QString()));
        m_lastTopIndex = m_rows.topLevelCount() - 1;
        addRowWidgets();
    }
    m_filtered = false;
    emit loaded();
    viewport()->update();
}

void MacroTree::showRows(const MacroItemTree& items, const QList<ViewRows::Row>& rows)
{
    deleteAllRows();
    m_rows.setRows(items, rows);
    m_filtered = true;
    addRowWidgets();
}

void MacroTree::addRowWidgets()
{
    QList<QTreeWidgetItem*> topLevel;
    QList<std::pair<QString, Row*>> around; // the open folders above the row placed: path prefix, row
    m_widgetRows.reserve(m_rows.count());
    for (int i = 0; i < m_rows.count(); ++i) {
        const TreeRow row = m_rows.row(i);
        while (!around.isEmpty() && !row.path.startsWith(around.last().first))
            around.removeLast();
        Row* widget = makeRow(m_rows.itemAt(i), row.path);
        m_widgetRows.append(widget);
        if (around.isEmpty())
            topLevel.append(widget);
        else
            around.last().second->addChild(widget);
        if (row.isOpen)
            around.append({row.path + QLatin1Char(','), widget});
    }
    addTopLevelItems(topLevel);
    // Their rows are there already: expanding must not read them again.
    const QSignalBlocker quiet(this);
    for (int i : m_rows.openFolders())
        m_widgetRows.at(i)->setExpanded(true);
}

void MacroTree::expandRow(int r)
{
    const QString path = m_rows.row(r).path;
    if (!m_rows.open(r, readItems(m_rows.items().value(path).submenu, path)))
        return;
    QList<QTreeWidgetItem*> widgetRows;
    int i = r + 1;
    for (; i < m_rows.count() && m_rows.row(i).path.startsWith(path + QLatin1Char(',')); ++i) {
        Row* row = makeRow(m_rows.itemAt(i), m_rows.row(i).path);
        widgetRows.append(row);
        m_widgetRows.insert(i, row);
    }
    m_widgetRows.at(r)->addChildren(widgetRows);
    syncSelection();
    emit rowOpened(r);
    viewport()->update();
}

void MacroTree::collapseRow(int r)
{
    Row* folder = m_widgetRows.at(r);
    // A current row below the folder goes with its rows: the folder becomes current first.
    const int current = m_widgetRows.indexOf(static_cast<Row*>(currentItem()));
    if (current > r && m_rows.row(current).path.startsWith(m_rows.row(r).path + QLatin1Char(',')))
        setCurrentItem(folder, 0, QItemSelectionModel::NoUpdate);
    const int removed = m_rows.close(r);
    m_widgetRows.remove(r + 1, removed);
    // The rows below a closed folder are dropped, not kept hidden.
    qDeleteAll(folder->takeChildren());
    syncSelection();
    emit rowClosed(r);
}

void MacroTree::showDetails(int r)
{
    if (r < 0 || r >= rowCount())
        return;
    emit detailShown(m_rows.row(r).path, m_rows.itemAt(r));
}

QMimeData* MacroTree::selectionMimeData()
{
    emit dragStarted();
    QStringList payloads;
    for (int i : m_rows.selectedRows())
        payloads << payloadOf(m_rows.itemAt(i));
    return DragMimeData::make(payloads, m_dragOrigin);
}

void MacroTree::dropPayloads(const QMimeData* data)
{
    emit fragmentsDropped(DragMimeData::fragmentsOf(data));
}

bool MacroTree::isOwnDrag(const QMimeData* data) const
{
    return DragMimeData::comesFrom(data, m_dragOrigin);
}

QList<RearrangePlan::Row> MacroTree::planRows() const
{
    QList<RearrangePlan::Row> rows;
    rows.reserve(rowCount());
    for (int i = 0; i < rowCount(); ++i) {
        const TreeRow row = m_rows.row(i);
        int items = 0;
        if (row.isFolder) {
            for (pugi::xml_node child : m_rows.itemAt(i).submenu.children())
                items += child.type() == pugi::node_element ? 1 : 0;
        }
        rows.append({row.path, row.isFolder, row.isOpen, m_rows.isSelected(i), items});
    }
    return rows;
}

QTreeWidgetItem* MacroTree::widgetRow(int i) const
{
    return i >= 0 && i < m_widgetRows.size() ? m_widgetRows.at(i) : nullptr;
}

int MacroTree::rowOf(const QTreeWidgetItem* item) const
{
    return item ? int(m_widgetRows.indexOf(static_cast<const Row*>(item))) : -1;
}

QString MacroTree::rowText(int i) const
{
    return i >= 0 && i < m_widgetRows.size() ? m_widgetRows.at(i)->text : QString();
}

void MacroTree::syncSelection()
{
    for (int i = 0; i < m_widgetRows.size(); ++i)
        m_rows.setSelected(i, m_widgetRows.at(i)->isSelected());
}

void MacroTree::setSelectionIndex(int i)
{
    if (i >= 0 && i < m_widgetRows.size())
        setCurrentItem(m_widgetRows.at(i), 0, QItemSelectionModel::ClearAndSelect);
    else
        clearSelection();
}

void MacroTree::setRowExpanded(int i, bool open)
{
    // Only folder rows open: an index noted before the file changed may now name a plain row.
    if (i >= 0 && i < m_widgetRows.size() && m_rows.row(i).isFolder)
        m_widgetRows.at(i)->setExpanded(open);
}

void MacroTree::reloadKeepingView()
{
    const int held = selectionIndex();
    const QList<int> open = m_rows.openFolders();
    load();
    // Opened top down, every row above a noted one is as it was, so each index names the same row.
    for (int i : open)
        setRowExpanded(i, true);
    setSelectionIndex(held);
    if (held >= 0)
        showDetails(held);
}

void MacroTree::reloadFollowingItems()
{
    reloadRestoring(TreeViewMemo::of(*this));
}

void MacroTree::reloadRestoring(const TreeViewMemo& view)
{
    m_followingItems = true;
    load();
    view.restoreTo(*this);
    m_followingItems = false;
}

void MacroTree::reloadShowing(const QStringList& openPaths, const QStringList& selectedPaths)
{
    load();
    RowPaths::open(*this, openPaths);
    if (const int first = RowPaths::select(*this, selectedPaths); first >= 0)
        showDetails(first);
}

void MacroTree::deleteAllRows()
{
    m_widgetRows.clear();
    m_rows.clear();
    clear();
    // clear() reports no selection change of its own; the rows it took had none left to keep.
    syncSelection();
}

void MacroTree::startDrag(Qt::DropActions)
{
    if (selectedItems().isEmpty())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(selectionMimeData());
    // Dragging out copies; the source file is never changed by it.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    emit dragEnded();
}

bool MacroTree::acceptCopy(QDropEvent* event) const
{
    // Rows dragged within one tree are not copied onto itself.
    const QMimeData* data = event->mimeData();
    const bool accepted = event->source() != this && !isOwnDrag(data) &&
                          (data->hasFormat(DragMimeData::payloadMimeType) || data->hasText());
    if (accepted) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
    return accepted;
}

void MacroTree::showSpot(const RearrangeSpot& spot)
{
    if (spot != m_dropSpot) {
        m_dropSpot = spot;
        viewport()->update();
    }
}

void MacroTree::trackOwnDrag(QDropEvent* event)
{
    if (m_filtered) {
        event->ignore();
        emit rearrangeRefused();
        return;
    }
    showSpot(RearrangeSpot::at(*this, event->position().toPoint()));
    event->setDropAction(Qt::CopyAction);
    if (m_dropSpot.accepted())
        event->accept();
    else
        event->ignore();
}

void MacroTree::dragEnterEvent(QDragEnterEvent* event)
{
    if (!isOwnDrag(event->mimeData())) {
        acceptCopy(event);
        return;
    }
    // Refused here, the drag would get no moves at all: whether the rows can go is decided per spot.
    trackOwnDrag(event);
    if (!m_filtered)
        event->accept();
}

void MacroTree::dragMoveEvent(QDragMoveEvent* event)
{
    if (isOwnDrag(event->mimeData())) {
        m_autoScroll->follow(event->position().toPoint());
        trackOwnDrag(event);
        return;
    }
    // The tree shows where the pointer is; the dropped items still go to the end of the top level.
    QTreeWidget::dragMoveEvent(event);
    acceptCopy(event);
}

void MacroTree::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_autoScroll->stop();
    showSpot({});
    QTreeWidget::dragLeaveEvent(event);
}

void MacroTree::dropEvent(QDropEvent* event)
{
    if (isOwnDrag(event->mimeData())) {
        m_autoScroll->stop();
        showSpot({});
        // The tree never moves its rows itself: they change when the file does, through a reload.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        const RearrangeSpot spot = RearrangeSpot::at(*this, event->position().toPoint());
        if (spot.folderRow() >= 0)
            emit rearrangeIntoRequested(spot.folderRow());
        else
            emit rearrangeRequested(spot.gap());
        return;
    }
    if (acceptCopy(event))
        dropPayloads(event->mimeData());
}

void MacroTree::paintEvent(QPaintEvent* event)
{
    QTreeWidget::paintEvent(event);
    if (m_dropSpot.line().isNull() && m_dropSpot.frame().isNull())
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    if (m_dropSpot.line().isNull())
        painter.drawRect(m_dropSpot.frame().adjusted(1, 1, -1, -1));
    else
        painter.drawLine(m_dropSpot.line());
}
