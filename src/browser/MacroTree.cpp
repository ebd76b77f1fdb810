#include "browser/MacroTree.h"

#include "app/AppContext.h"
#include "app/MacroFileTypes.h"
#include "browser/DragPayload.h"
#include "model/MacroDocument.h"
#include "model/MacroWriter.h"
#include "model/PlistSaver.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/SpecialFolders.h"
#include "ui/MainWindow.h"

#include <QDataStream>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

const QString MacroTree::payloadMimeType = QStringLiteral("application/x-branwick-macro-payloads");

// A row of the list with its tag kept beside it.
// A row of the list with its tag and its text kept beside it. The text is answered from here
// rather than stored as item data, which keeps a reload of a long file quick.
class MacroTree::Row : public QTreeWidgetItem
{
public:
    Row(const TreeRow& tag, const QString& text) : tag(tag), text(text) {}

    QVariant data(int column, int role) const override
    {
        if (column == 0 && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
            return text;
        return QTreeWidgetItem::data(column, role);
    }

    TreeRow tag;
    QString text;
};

namespace
{

QByteArray encodePayloads(const QStringList& payloads)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << payloads;
    return bytes;
}

QStringList decodePayloads(const QByteArray& bytes)
{
    QStringList payloads;
    QDataStream stream(bytes);
    stream >> payloads;
    return stream.status() == QDataStream::Ok ? payloads : QStringList();
}

} // namespace

MacroTree::MacroTree(QWidget* parent) : QTreeWidget(parent), m_document(std::make_unique<MacroDocument>())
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
    setContextMenuPolicy(Qt::NoContextMenu);
    setUniformRowHeights(true);

    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (const int r = indexOf(item); r >= 0)
            expandRow(r);
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (const int r = indexOf(item); r >= 0)
            collapseRow(r);
        // The list control itself drops the rows below a closed folder.
        qDeleteAll(item->takeChildren());
        rowsChanged();
    });
    connect(this, &QTreeWidget::itemSelectionChanged, this, &MacroTree::onSelectionChanged);
}

MacroTree::~MacroTree() = default;

int MacroTree::side() const
{
    return objectName() == QLatin1String("leftTree") ? 1 : 2;
}

MacroItem MacroTree::readItem(pugi::xml_node dict) const
{
    MacroItem item(dict);
    if (!item.message.isEmpty())
        Platform::dialogs().message(item.message);
    return item;
}

MacroTree::Row* MacroTree::makeRow(const MacroItem& item, const QString& path) const
{
    const QString text =
        !item.isFolder && item.isSeparator() ? MainWindow::instance()->separatorText : item.name;
    auto* row = new Row(TreeRow(false, false, path), text);
    if (item.isFolder) {
        row->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        row->tag.isFolder = true;
    }
    return row;
}

void MacroTree::load()
{
    MainWindow* window = MainWindow::instance();
    // The items point into the document: all three go together, before the file is read again,
    // so that the new document reuses the old one's memory.
    itemsByPath.clear();
    deleteAllRows();
    rootNode = pugi::xml_node();
    m_document = std::make_unique<MacroDocument>();
    MacroDocument* document = m_document.get();
    if (!file.isNull()) {
        // A file that is not there (no TeXShop installed, a vanished source) shows an empty browser;
        // only a file that cannot be read as XML is reported.
        QString error;
        if (file.exists() && !file.isFolder() && !document->loadFile(file.path(), &error))
            Platform::dialogs().message(QStringLiteral("XML error: ") + error);
        rootNode = document->rootNode();
        int n = 0;
        for (pugi::xml_node child = rootNode.first_child(); child; child = child.next_sibling())
            n += child.type() == pugi::node_element;
        AppContext::lastTopIndex[side() - 1] = n - 1;
        QList<QTreeWidgetItem*> rows;
        rows.reserve(n);
        itemsByPath.reserve(n);
        int i = 0;
        for (pugi::xml_node child = rootNode.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            const QString path = QString::number(i++);
            MacroItem item = readItem(child);
            rows.append(makeRow(item, path));
            itemsByPath.emplace(path, std::move(item));
        }
        addTopLevelItems(rows);
        rowsChanged();
    }
    if (side() == 2)
        window->sourceEdited = false;
    window->fillingFields = false;
    viewport()->update();
}

void MacroTree::expandRow(int r)
{
    Row* folder = rowAt(r);
    if (!folder)
        return;
    folder->tag.isOpen = true;
    const QString p = folder->tag.path;
    const pugi::xml_node submenu = itemsByPath.value(p).submenu;
    QList<QTreeWidgetItem*> rows;
    int i = 0;
    for (pugi::xml_node child = submenu.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        const QString c = p + QLatin1Char(',') + QString::number(i++);
        MacroItem item = readItem(child);
        rows.append(makeRow(item, c));
        itemsByPath.emplace(c, std::move(item));
    }
    folder->addChildren(rows);
    rowsChanged();
    viewport()->update();
}

void MacroTree::collapseRow(int r)
{
    Row* folder = rowAt(r);
    if (!folder)
        return;
    const QString q = folder->tag.path + QLatin1Char(',');
    folder->tag.isOpen = false;
    const QList<QString> keys = itemsByPath.keys();
    for (const QString& k : keys) {
        if (k.size() > q.size() && k.startsWith(q))
            itemsByPath.remove(k);
    }
}

void MacroTree::showDetails(int r, int s)
{
    if (r < 0 || r >= rowCount())
        return;
    const MacroItem item = itemsByPath.value(rowAt(r)->tag.path);
    MainWindow* window = MainWindow::instance();
    window->fillingFields = true;
    if (nameField)
        nameField->setText(item.name);
    if (contentField) {
        contentField->setPlainText(QString());
        if (!item.isFolder && !item.isSeparator())
            contentField->setPlainText(item.content);
    }
    window->update();
    window->fillingFields = false;
    const bool enable = !item.isFolder;
    if (s == 2) {
        window->rightContentLabel->setEnabled(enable);
        window->rightContentField->setEnabled(enable);
    } else {
        window->leftContentLabel->setEnabled(enable);
        window->leftContentField->setEnabled(enable);
    }
}

void MacroTree::onSelectionChanged()
{
    MainWindow* window = MainWindow::instance();
    if (objectName() != QLatin1String("rightTree"))
        window->leftDeleteButton->setVisible(AppContext::hasPlister && !selectedItems().isEmpty());
    else
        window->updateRightDeleteAndCreate();
}

QString MacroTree::payloadOf(const MacroItem& item) const
{
    return MacroWriter::payloadOf(item);
}

void MacroTree::appendFragment(const QString& fragment)
{
    MainWindow* window = MainWindow::instance();
    if (window->dropTargetSide == 2 && file.isNull()) {
        Dialogs::FileRequest request;
        request.title = QStringLiteral("Save Macros plist");
        request.prompt = QStringLiteral("Choose save location");
        request.suggestedName = QStringLiteral("Macros_.plist");
        request.startFolder = Platform::folders().documents();
        request.filter = MacroFileTypes::plistType();
        const QString chosen = Platform::dialogs().saveFile(request);
        if (chosen.isEmpty())
            return;
        file = FileRef(chosen);
        window->sourcePathField->setText(file.shellPath());
        window->rightContentLabel->setText(QStringLiteral("Content--editable"));
        window->rightContentField->setReadOnly(false);
        window->rightNameField->setReadOnly(false);
        // A file that does not exist yet is writeable when its folder is.
        const bool writeable = file.exists() ? file.isWriteable() : file.parent().isWriteable();
        if (writeable) {
            const PlistSaver::Result result = PlistSaver::createFile(file.path(), fragment);
            if (!result)
                Platform::dialogs().message(result.message);
        } else {
            Platform::dialogs().message(QStringLiteral("You don't have permission to write to that file"));
        }
    } else {
        const PlistSaver::Result result = PlistSaver::appendToFile(file.path(), fragment);
        if (!result) {
            Platform::dialogs().message(result.message);
            // Only a refused permission reloads; every other failure leaves the browser as it is.
            if (result.status != PlistSaver::Status::NotWriteable)
                return;
        }
    }
    load();
}

void MacroTree::loadSource(int type)
{
    MainWindow* window = MainWindow::instance();
    deleteAllRows();
    itemsByPath.clear();
    const QString name = window->installedName + QStringLiteral(".plist");
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Select a .plist file");
    request.filter = MacroFileTypes::plistType();
    const FileRef left = window->leftTree->file;

    switch (type) {
    case 0: {
        file = FileRef(Platform::folders().applications())
                   .child(QStringLiteral("TeX"))
                   .child(QStringLiteral("TeXShop.app"));
        if (file.isNull() || !file.exists()) {
            Platform::dialogs().message(
                QStringLiteral("Unable to locate TeXShop.app in /Applications/TeX. "));
            return;
        }
        for (const char* step : {"Contents", "Resources", "TeXShop", "Macros"})
            file = file.child(QString::fromLatin1(step));
        file = file.child(name);
        break;
    }
    case 1: {
        file = FileRef(Platform::folders().library()).child(QStringLiteral("TeXShop"));
        if (!file.exists()) {
            Platform::dialogs().message(
                QStringLiteral("You do not have a TeXShop folder in your user Library folder. Must quit."));
            break;
        }
        file = file.child(QStringLiteral("New"));
        if (!file.exists()) {
            Platform::dialogs().message(
                QStringLiteral("You do not have a 'New' folder inside your TeXShop folder.\nPlease update to "
                               "version 2.33 or later."));
            return;
        }
        file = file.child(QStringLiteral("Macros"));
        if (!file.exists()) {
            Platform::dialogs().message(
                QStringLiteral("You do not have a 'New/Macros' folder inside your TeXShop folder."));
            return;
        }
        const FileRef folder = file;
        file = FileRef();
        const int count = folder.count();
        for (int i = 1; i <= count; ++i) {
            const FileRef entry = folder.item(i);
            if (entry.name().right(6).compare(QLatin1String(".plist"), Qt::CaseInsensitive) == 0) {
                file = entry;
                break;
            }
        }
        break;
    }
    case 2:
    case 4: {
        request.startFolder = type == 2
                                  ? Platform::folders().home() + QStringLiteral("/Library/TeXShop/Macros")
                                  : Platform::folders().documents();
        const QString chosen = Platform::dialogs().openFile(request);
        file = chosen.isEmpty() ? FileRef() : FileRef(chosen);
        if (file.isNull())
            return;
        const bool same = type == 2 ? file.name().compare(left.name(), Qt::CaseInsensitive) == 0
                                    : file.shellPath().compare(left.shellPath(), Qt::CaseInsensitive) == 0;
        if (same) {
            Platform::dialogs().message(QStringLiteral("That plist is already open. Please select again."));
            file = FileRef();
            return;
        }
        break;
    }
    case 3:
        file = FileRef();
        break;
    default:
        break;
    }

    window->rightNameField->setReadOnly(true);
    window->rightContentField->setReadOnly(true);
    window->rightContentLabel->setText(QStringLiteral("Content"));
    if (!file.isNull()) {
        window->sourcePathField->setText(file.shellPath());
        if (file.exists() && file.isWriteable() && AppContext::hasPlister) {
            window->rightContentLabel->setText(QStringLiteral("Content--editable"));
            window->rightContentField->setReadOnly(false);
            window->rightNameField->setReadOnly(false);
        }
    }
    window->update();
    load();
}

QMimeData* MacroTree::selectionMimeData()
{
    MainWindow* window = MainWindow::instance();
    window->dragSourceSide = nameField == window->leftNameField ? 1 : 2;
    QStringList payloads;
    const int n = rowCount();
    for (int i = 0; i < n; ++i) {
        Row* row = rowAt(i);
        if (row->isSelected())
            payloads << payloadOf(itemsByPath.value(row->tag.path));
    }
    auto* data = new QMimeData;
    data->setData(payloadMimeType, encodePayloads(payloads));
    data->setText(payloads.join(QLatin1Char('\n')));
    return data;
}

void MacroTree::dropPayloads(const QMimeData* data)
{
    MainWindow* window = MainWindow::instance();
    const int t = nameField == window->leftNameField ? 1 : 2;
    window->dropTargetSide = t;
    if (t == window->dragSourceSide)
        return;
    window->dragSourceSide = 0;
    QStringList texts;
    if (data->hasFormat(payloadMimeType))
        texts = decodePayloads(data->data(payloadMimeType));
    else if (data->hasText())
        texts << data->text();
    for (const QString& text : std::as_const(texts)) {
        const std::optional<QString> fragment = DragPayload::fragmentOf(text);
        if (!fragment)
            continue;
        appendFragment(*fragment);
        viewport()->update();
    }
}

int MacroTree::rowCount() const
{
    if (!m_rowsValid) {
        m_rows.clear();
        QTreeWidgetItemIterator it(const_cast<MacroTree*>(this));
        for (; *it; ++it)
            m_rows.append(static_cast<Row*>(*it));
        m_rowsValid = true;
    }
    return m_rows.size();
}

MacroTree::Row* MacroTree::rowAt(int i) const
{
    return i >= 0 && i < rowCount() ? m_rows.at(i) : nullptr;
}

int MacroTree::indexOf(const QTreeWidgetItem* item) const
{
    rowCount();
    return m_rows.indexOf(static_cast<Row*>(const_cast<QTreeWidgetItem*>(item)));
}

TreeRow MacroTree::treeRow(int i) const
{
    const Row* row = rowAt(i);
    return row ? row->tag : TreeRow();
}

QString MacroTree::rowText(int i) const
{
    const Row* row = rowAt(i);
    return row ? row->text : QString();
}

bool MacroTree::isRowSelected(int i) const
{
    const Row* row = rowAt(i);
    return row && row->isSelected();
}

int MacroTree::selectionIndex() const
{
    const int n = rowCount();
    for (int i = 0; i < n; ++i) {
        if (m_rows.at(i)->isSelected())
            return i;
    }
    return -1;
}

void MacroTree::setSelectionIndex(int i)
{
    Row* row = rowAt(i);
    if (row)
        setCurrentItem(row, 0, QItemSelectionModel::ClearAndSelect);
    else
        clearSelection();
}

void MacroTree::setRowExpanded(int i, bool open)
{
    // Only folder rows open: an index noted before the file changed may now name a plain row.
    Row* row = rowAt(i);
    if (row && row->tag.isFolder)
        row->setExpanded(open);
}

void MacroTree::reloadKeepingView(int side)
{
    const int held = selectionIndex();
    QList<int> open;
    const int n = rowCount();
    for (int i = 0; i < n; ++i) {
        const TreeRow& tag = m_rows.at(i)->tag;
        if (tag.isFolder && tag.isOpen)
            open << i;
    }
    deleteAllRows();
    load();
    // Opened top down, every row above a noted one is as it was, so each index names the same row.
    for (int i : std::as_const(open))
        setRowExpanded(i, true);
    setSelectionIndex(held);
    if (held >= 0)
        showDetails(held, side);
}

void MacroTree::deleteAllRows()
{
    clear();
    rowsChanged();
}

void MacroTree::mousePressEvent(QMouseEvent* event)
{
    // The click shows the row's details first; selection and dragging follow as usual.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        showDetails(indexOf(itemFromIndex(index)), side());
    QTreeWidget::mousePressEvent(event);
}

void MacroTree::startDrag(Qt::DropActions)
{
    if (selectedItems().isEmpty())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(selectionMimeData());
    // Dragging out copies; the source file is never changed by it.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

bool MacroTree::acceptCopy(QDropEvent* event) const
{
    // Rows dragged within one browser are not copied onto itself.
    const QMimeData* data = event->mimeData();
    const bool accepted = event->source() != this && (data->hasFormat(payloadMimeType) || data->hasText());
    if (accepted) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
    return accepted;
}

void MacroTree::dragEnterEvent(QDragEnterEvent* event)
{
    acceptCopy(event);
}

void MacroTree::dragMoveEvent(QDragMoveEvent* event)
{
    // The tree shows where the pointer is; the dropped items still go to the end of the top level.
    QTreeWidget::dragMoveEvent(event);
    acceptCopy(event);
}

void MacroTree::dropEvent(QDropEvent* event)
{
    if (acceptCopy(event))
        dropPayloads(event->mimeData());
}
