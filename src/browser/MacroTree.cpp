#include "browser/MacroTree.h"

#include "browser/DragMimeData.h"
#include "browser/ItemArrayReader.h"
#include "browser/MacroTreeRow.h"
#include "browser/ShownFile.h"
#include "browser/TreeViewMemo.h"
#include "model/MacroDocument.h"
#include "model/MacroWriter.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>

#include <algorithm>

MacroTree::MacroTree(QWidget* parent)
    : QTreeWidget(parent), m_shown(new ShownFile(this)), m_dragOrigin(DragMimeData::newOrigin())
{
    setColumnCount(1);
    setHeaderHidden(true);
    header()->setSectionsClickable(false);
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
    // an outside change reports the item found again through changedOutside instead.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (!m_followingItems)
            showDetails(rowOf(current));
    });
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        syncSelection();
        emit selectionChanged();
    });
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

MacroTree::Row* MacroTree::makeRow(const MacroItem& item) const
{
    auto* row = new Row(!item.isFolder && item.isSeparator() ? m_separatorText : item.name);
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
        m_rows.setTopLevel(readItems(m_rootNode, QString()));
        m_lastTopIndex = m_rows.topLevelCount() - 1;
        QList<QTreeWidgetItem*> widgetRows;
        widgetRows.reserve(m_rows.count());
        m_widgetRows.reserve(m_rows.count());
        for (int i = 0; i < m_rows.count(); ++i) {
            Row* row = makeRow(m_rows.itemAt(i));
            widgetRows.append(row);
            m_widgetRows.append(row);
        }
        addTopLevelItems(widgetRows);
    }
    emit loaded();
    viewport()->update();
}

void MacroTree::expandRow(int r)
{
    const QString path = m_rows.row(r).path;
    if (!m_rows.open(r, readItems(m_rows.items().value(path).submenu, path)))
        return;
    QList<QTreeWidgetItem*> widgetRows;
    int i = r + 1;
    for (; i < m_rows.count() && m_rows.row(i).path.startsWith(path + QLatin1Char(',')); ++i) {
        Row* row = makeRow(m_rows.itemAt(i));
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

QString MacroTree::payloadOf(const MacroItem& item) const
{
    return MacroWriter::payloadOf(item);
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

int MacroTree::gapAt(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    const int r = index.isValid() ? rowOf(itemFromIndex(index)) : -1;
    if (r < 0)
        return pos.y() < 0 ? 0 : rowCount();
    // The upper half of a row stands for the gap above it, the lower half for the gap below.
    const QRect rect = visualRect(index);
    return pos.y() < rect.center().y() ? r : r + 1;
}

QList<RearrangePlan::Row> MacroTree::planRows() const
{
    QList<RearrangePlan::Row> rows;
    rows.reserve(rowCount());
    for (int i = 0; i < rowCount(); ++i) {
        const TreeRow row = m_rows.row(i);
        rows.append({row.path, row.isFolder, row.isOpen, m_rows.isSelected(i)});
    }
    return rows;
}

QLine MacroTree::rearrangeIndicator(int gap) const
{
    const RearrangePlan::Destination to = RearrangePlan::destinationFor(planRows(), gap);
    if (!to.accepted() || rowCount() == 0)
        return {};
    const int y = gap < rowCount() ? visualItemRect(m_widgetRows.at(gap)).top()
                                   : visualItemRect(m_widgetRows.last()).bottom() + 1;
    // Indented to the level the rows go to: inside the receiving submenu, or at the top level.
    const int x = to.folderRow >= 0 ? visualItemRect(m_widgetRows.at(to.folderRow)).left() + indentation()
                                    : visualItemRect(m_widgetRows.first()).left();
    return QLine(x, y, viewport()->width() - 1, y);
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
    QStringList opening = openPaths;
    // A folder's rows exist only once its parent is open: parents first.
    std::stable_sort(opening.begin(), opening.end(), [](const QString& a, const QString& b) {
        return a.count(QLatin1Char(',')) < b.count(QLatin1Char(','));
    });
    for (const QString& path : std::as_const(opening)) {
        const int i = m_rows.indexOfPath(path);
        if (i >= 0 && m_rows.row(i).isFolder && !m_rows.row(i).isOpen)
            setRowExpanded(i, true);
    }
    clearSelection();
    int first = -1;
    for (const QString& path : selectedPaths) {
        const int i = m_rows.indexOfPath(path);
        if (i < 0)
            continue;
        m_widgetRows.at(i)->setSelected(true);
        first = first < 0 ? i : std::min(first, i);
    }
    syncSelection();
    if (first >= 0)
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

void MacroTree::trackOwnDrag(QDropEvent* event)
{
    const QLine line = rearrangeIndicator(gapAt(event->position().toPoint()));
    if (line != m_dropLine) {
        m_dropLine = line;
        viewport()->update();
    }
    if (m_dropLine.isNull()) {
        event->ignore();
    } else {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void MacroTree::dragEnterEvent(QDragEnterEvent* event)
{
    if (isOwnDrag(event->mimeData()))
        trackOwnDrag(event);
    else
        acceptCopy(event);
}

void MacroTree::dragMoveEvent(QDragMoveEvent* event)
{
    if (isOwnDrag(event->mimeData())) {
        trackOwnDrag(event);
        return;
    }
    // The tree shows where the pointer is; the dropped items still go to the end of the top level.
    QTreeWidget::dragMoveEvent(event);
    acceptCopy(event);
}

void MacroTree::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_dropLine = QLine();
    viewport()->update();
    QTreeWidget::dragLeaveEvent(event);
}

void MacroTree::dropEvent(QDropEvent* event)
{
    if (isOwnDrag(event->mimeData())) {
        m_dropLine = QLine();
        viewport()->update();
        // The tree never moves its rows itself: they change when the file does, through a reload.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        emit rearrangeRequested(gapAt(event->position().toPoint()));
        return;
    }
    if (acceptCopy(event))
        dropPayloads(event->mimeData());
}

void MacroTree::paintEvent(QPaintEvent* event)
{
    QTreeWidget::paintEvent(event);
    if (m_dropLine.isNull())
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawLine(m_dropLine);
}
