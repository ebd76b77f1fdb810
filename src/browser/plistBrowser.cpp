/*
 * A list widget that shows one macro plist file as a lazily filled tree and copies items between
 * two such browsers by drag and drop. load parses the file into a MacroDocument and makes one row
 * per top-level element; expanding a folder reads its submenu's elements only then, and collapsing
 * it drops those rows and their parsed items. Parsed items live in xdict under comma-joined row
 * paths kept in each row's tag, and rowCount caches a flat depth-first list of rows so that list
 * indices work throughout. Dropped payloads become plist fragments that are written to the file,
 * which is then reloaded.
 */
#include "browser/plistBrowser.h"

#include "app/FileTypes1.h"
#include "app/Module1.h"
#include "browser/DragPayload.h"
#include "model/MacroDocument.h"
#include "model/MacroWriter.h"
#include "model/PlistSaver.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/SpecialFolders.h"
#include "ui/Window1.h"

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

const QString plistBrowser::payloadMimeType = QStringLiteral("application/x-branwick-macro-payloads");

// A row of the list with its tag kept beside it.
// A row of the list with its tag and its text kept beside it. The text is answered from here
// rather than stored as item data, which keeps a reload of a long file quick.
class plistBrowser::Row : public QTreeWidgetItem
{
public:
    Row(const RowInfo& tag, const QString& text) : tag(tag), text(text) {}

    QVariant data(int column, int role) const override
    {
        // Only the display and tooltip roles of the single column come from text; every other
        // role, such as selection state, falls back to the base item.
        if (column == 0 && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
            return text;
        return QTreeWidgetItem::data(column, role);
    }

    RowInfo tag;
    QString text;
};

namespace
{

QByteArray encodePayloads(const QStringList& payloads)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // A QDataStream-encoded list lets several dragged items travel as one MIME value and come
    // apart again as separate strings.
    stream << payloads;
    return bytes;
}

QStringList decodePayloads(const QByteArray& bytes)
{
    QStringList payloads;
    QDataStream stream(bytes);
    stream >> payloads;
    // Bytes that do not decode leave the stream in a failed state, and then an empty list is
    // returned rather than a partial one.
    return stream.status() == QDataStream::Ok ? payloads : QStringList();
}

} // namespace

plistBrowser::plistBrowser(QWidget* parent)
    : QTreeWidget(parent), m_document(std::make_unique<MacroDocument>())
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

    // Expanding a row in the widget is what fills it: the folder's children are read from the
    // document only at this point.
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
    connect(this, &QTreeWidget::itemSelectionChanged, this, &plistBrowser::change);
}

plistBrowser::~plistBrowser() = default;

int plistBrowser::side() const
{
    // A browser named Listbox1 is side 1 and any other is side 2; the side picks the rootcnt slot
    // and which detail widgets a click fills.
    return objectName() == QLatin1String("Listbox1") ? 1 : 2;
}

MenuItemClass plistBrowser::readItem(pugi::xml_node dict) const
{
    MenuItemClass item(dict);
    // A message produced while parsing an item is shown at once, for each item read.
    if (!item.message.isEmpty())
        Platform::dialogs().message(item.message);
    return item;
}

plistBrowser::Row* plistBrowser::makeRow(const MenuItemClass& item, const QString& path) const
{
    // A separator that is not a folder shows the window's separator text instead of its name.
    const QString text = !item.isFolder && item.isSeparator() ? Window1::instance()->separator : item.name;
    auto* row = new Row(RowInfo(false, false, path), text);
    if (item.isFolder) {
        // Folders get an expand arrow although they start without children, because their children
        // are only read on expansion.
        row->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        row->tag.isFolder = true;
    }
    return row;
}

void plistBrowser::load()
{
    Window1* window = Window1::instance();
    // The items point into the document: all three go together, before the file is read again,
    // so that the new document reuses the old one's memory.
    xdict.clear();
    deleteAllRows();
    rootnode = pugi::xml_node();
    m_document = std::make_unique<MacroDocument>();
    MacroDocument* document = m_document.get();
    if (!plfile.isNull()) {
        // A file that is not there (no TeXShop installed, a vanished source) shows an empty browser;
        // only a file that cannot be read as XML is reported.
        QString error;
        if (plfile.exists() && !plfile.isFolder() && !document->loadFile(plfile.path(), &error))
            Platform::dialogs().message(QStringLiteral("XML error: ") + error);
        rootnode = document->rootnode();
        int n = 0;
        // Only element nodes count, so comments and whitespace between entries neither become rows
        // nor shift the numbering.
        for (pugi::xml_node child = rootnode.first_child(); child; child = child.next_sibling())
            n += child.type() == pugi::node_element;
        Module1::rootcnt[side() - 1] = n - 1;
        QList<QTreeWidgetItem*> rows;
        rows.reserve(n);
        xdict.reserve(n);
        int i = 0;
        for (pugi::xml_node child = rootnode.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            // Paths count elements only, so the third element is "2" however many other nodes lie
            // between.
            const QString path = QString::number(i++);
            MenuItemClass item = readItem(child);
            rows.append(makeRow(item, path));
            xdict.emplace(path, std::move(item));
        }
        addTopLevelItems(rows);
        rowsChanged();
    }
    if (side() == 2)
        window->source_changed = false;
    window->ignore = false;
    viewport()->update();
}

void plistBrowser::expandRow(int r)
{
    Row* folder = rowAt(r);
    if (!folder)
        return;
    folder->tag.isExpanded = true;
    const QString p = folder->tag.path;
    // The folder's own item was stored in xdict when its row was made, so its submenu node is at
    // hand without walking the document again.
    const pugi::xml_node submenu = xdict.value(p).submenu;
    QList<QTreeWidgetItem*> rows;
    int i = 0;
    for (pugi::xml_node child = submenu.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        // Child paths extend the parent's path, so the second child of "3" is "3,1".
        const QString c = p + QLatin1Char(',') + QString::number(i++);
        MenuItemClass item = readItem(child);
        rows.append(makeRow(item, c));
        xdict.emplace(c, std::move(item));
    }
    folder->addChildren(rows);
    rowsChanged();
    viewport()->update();
}

void plistBrowser::collapseRow(int r)
{
    Row* folder = rowAt(r);
    if (!folder)
        return;
    // The trailing comma keeps folder "1" from removing keys such as "10,0".
    const QString q = folder->tag.path + QLatin1Char(',');
    folder->tag.isExpanded = false;
    // The keys are copied first because entries are removed from xdict during the loop.
    const QList<QString> keys = xdict.keys();
    for (const QString& k : keys) {
        if (k.size() > q.size() && k.startsWith(q))
            xdict.remove(k);
    }
}

void plistBrowser::click(int r, int s)
{
    // An index outside the current rows does nothing.
    if (r < 0 || r >= rowCount())
        return;
    const MenuItemClass item = xdict.value(rowAt(r)->tag.path);
    Window1* window = Window1::instance();
    window->ignore = true;
    if (outTF)
        outTF->setText(item.name);
    if (outTA) {
        // The content box is emptied first, so a folder or a separator leaves it blank instead of
        // showing the previous item's content.
        outTA->setPlainText(QString());
        if (!item.isFolder && !item.isSeparator())
            outTA->setPlainText(item.content);
    }
    window->update();
    window->ignore = false;
    // The content controls are enabled for anything but a folder; s picks the side-2 widgets, any
    // other value the side-1 ones.
    const bool enable = !item.isFolder;
    if (s == 2) {
        window->StaticText6->setEnabled(enable);
        window->TextArea2->setEnabled(enable);
    } else {
        window->StaticText4->setEnabled(enable);
        window->TextArea1->setEnabled(enable);
    }
}

void plistBrowser::change()
{
    Window1* window = Window1::instance();
    // The Listbox2 browser has the window recompute its delete state; any other browser shows
    // PushButton4 only while hasplister is set and rows are selected.
    if (objectName() != QLatin1String("Listbox2"))
        window->PushButton4->setVisible(Module1::hasplister && !selectedItems().isEmpty());
    else
        window->checkdelete();
}

QString plistBrowser::MItoString(const MenuItemClass& item) const
{
    return MacroWriter::MItoString(item);
}

void plistBrowser::save(const QString& fragment)
{
    Window1* window = Window1::instance();
    // A drop onto side 2 with no file open first asks where to create one, and the fragment
    // becomes the content of that new file instead of being appended.
    if (window->droptarget == 2 && plfile.isNull()) {
        Dialogs::FileRequest request;
        request.title = QStringLiteral("Save Macros plist");
        request.prompt = QStringLiteral("Choose save location");
        request.suggestedName = QStringLiteral("Macros_.plist");
        request.startFolder = Platform::folders().documents();
        request.filter = FileTypes1::plistType();
        const QString chosen = Platform::dialogs().saveFile(request);
        if (chosen.isEmpty())
            return;
        plfile = FileRef(chosen);
        window->StaticText10->setText(plfile.shellPath());
        window->StaticText6->setText(QStringLiteral("Content--editable"));
        window->TextArea2->setReadOnly(false);
        window->TextField2->setReadOnly(false);
        // A file that does not exist yet is writeable when its folder is.
        const bool writeable = plfile.exists() ? plfile.isWriteable() : plfile.parent().isWriteable();
        if (writeable) {
            const PlistSaver::Result result = PlistSaver::createFile(plfile.path(), fragment);
            if (!result)
                Platform::dialogs().message(result.message);
        } else {
            Platform::dialogs().message(QStringLiteral("You don't have permission to write to that file"));
        }
    } else {
        // In every other case the fragment is appended to the open file.
        const PlistSaver::Result result = PlistSaver::appendToFile(plfile.path(), fragment);
        if (!result) {
            Platform::dialogs().message(result.message);
            // Only a refused permission reloads; every other failure leaves the browser as it is.
            if (result.status != PlistSaver::Status::NotWriteable)
                return;
        }
    }
    // A successful save or a refused write ends in a reload, so the rows show what the file now
    // holds.
    load();
}

void plistBrowser::loadsource(int type)
{
    Window1* window = Window1::instance();
    // The old rows and items go before any dialog, so a cancelled or failed choice leaves the
    // browser empty.
    deleteAllRows();
    xdict.clear();
    const QString name = window->cfile + QStringLiteral(".plist");
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Select a .plist file");
    request.filter = FileTypes1::plistType();
    const FileRef left = window->Listbox1->plfile;

    // type picks the source: 0 a macros file inside the application bundle under Applications/TeX,
    // named after the window's cfile; 1 the first plist in the user's New/Macros folder; 2 and 4 a
    // file the user chooses; 3 no file.
    switch (type) {
    case 0: {
        plfile = FileRef(Platform::folders().applications())
                     .child(QStringLiteral("TeX"))
                     .child(QStringLiteral("TeXShop.app"));
        if (plfile.isNull() || !plfile.exists()) {
            Platform::dialogs().message(
                QStringLiteral("Unable to locate TeXShop.app in /Applications/TeX. "));
            return;
        }
        for (const char* step : {"Contents", "Resources", "TeXShop", "Macros"})
            plfile = plfile.child(QString::fromLatin1(step));
        plfile = plfile.child(name);
        break;
    }
    case 1: {
        plfile = FileRef(Platform::folders().library()).child(QStringLiteral("TeXShop"));
        if (!plfile.exists()) {
            Platform::dialogs().message(
                QStringLiteral("You do not have a TeXShop folder in your user Library folder. Must quit."));
            break;
        }
        plfile = plfile.child(QStringLiteral("New"));
        if (!plfile.exists()) {
            Platform::dialogs().message(
                QStringLiteral("You do not have a 'New' folder inside your TeXShop folder.\nPlease update to "
                               "version 2.33 or later."));
            return;
        }
        plfile = plfile.child(QStringLiteral("Macros"));
        if (!plfile.exists()) {
            Platform::dialogs().message(
                QStringLiteral("You do not have a 'New/Macros' folder inside your TeXShop folder."));
            return;
        }
        const FileRef folder = plfile;
        plfile = FileRef();
        const int count = folder.count();
        // Folder entries are numbered from 1; the first whose name ends in ".plist", in any case,
        // is taken, and when none does plfile stays null.
        for (int i = 1; i <= count; ++i) {
            const FileRef entry = folder.item(i);
            if (entry.name().right(6).compare(QLatin1String(".plist"), Qt::CaseInsensitive) == 0) {
                plfile = entry;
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
        plfile = chosen.isEmpty() ? FileRef() : FileRef(chosen);
        if (plfile.isNull())
            return;
        // Type 2 refuses a file whose name matches the left browser's file, type 4 only one whose
        // full path matches, both ignoring case.
        const bool same = type == 2 ? plfile.name().compare(left.name(), Qt::CaseInsensitive) == 0
                                    : plfile.shellPath().compare(left.shellPath(), Qt::CaseInsensitive) == 0;
        if (same) {
            Platform::dialogs().message(QStringLiteral("That plist is already open. Please select again."));
            plfile = FileRef();
            return;
        }
        break;
    }
    case 3:
        // With no file, load leaves the browser empty.
        plfile = FileRef();
        break;
    default:
        break;
    }

    // The side-2 fields start read-only and become editable again only for an existing, writeable
    // file while hasplister is set.
    window->TextField2->setReadOnly(true);
    window->TextArea2->setReadOnly(true);
    window->StaticText6->setText(QStringLiteral("Content"));
    if (!plfile.isNull()) {
        window->StaticText10->setText(plfile.shellPath());
        if (plfile.exists() && plfile.isWriteable() && Module1::hasplister) {
            window->StaticText6->setText(QStringLiteral("Content--editable"));
            window->TextArea2->setReadOnly(false);
            window->TextField2->setReadOnly(false);
        }
    }
    window->update();
    load();
}

QMimeData* plistBrowser::Event_DragRow()
{
    Window1* window = Window1::instance();
    // dragsource notes the side the drag started from, told by which text field this browser
    // fills; the drop side compares against it.
    window->dragsource = outTF == window->TextField1 ? 1 : 2;
    QStringList payloads;
    const int n = rowCount();
    // Selected rows are collected in list order, so payloads follow the on-screen order, rows
    // inside open folders included.
    for (int i = 0; i < n; ++i) {
        Row* row = rowAt(i);
        if (row->isSelected())
            payloads << MItoString(xdict.value(row->tag.path));
    }
    auto* data = new QMimeData;
    data->setData(payloadMimeType, encodePayloads(payloads));
    // A plain-text copy, one payload per line, goes along beside the multi-item format.
    data->setText(payloads.join(QLatin1Char('\n')));
    return data;
}

void plistBrowser::Event_DropObject(const QMimeData* data)
{
    Window1* window = Window1::instance();
    const int t = outTF == window->TextField1 ? 1 : 2;
    window->droptarget = t;
    // A drop back onto the side the drag came from is ignored, and dragsource is left as it was.
    if (t == window->dragsource)
        return;
    window->dragsource = 0;
    QStringList texts;
    // The multi-item format is preferred; plain text is taken as a single payload.
    if (data->hasFormat(payloadMimeType))
        texts = decodePayloads(data->data(payloadMimeType));
    else if (data->hasText())
        texts << data->text();
    for (const QString& text : std::as_const(texts)) {
        // Texts that yield no fragment are skipped; each fragment is saved on its own, so the file
        // is written and reloaded once per item.
        const std::optional<QString> fragment = DragPayload::fragmentOf(text);
        if (!fragment)
            continue;
        save(*fragment);
        viewport()->update();
    }
}

int plistBrowser::rowCount() const
{
    // The flat row list is rebuilt only when marked stale; the iterator visits a parent before its
    // children, so list indices follow the on-screen order.
    if (!m_rowsValid) {
        m_rows.clear();
        QTreeWidgetItemIterator it(const_cast<plistBrowser*>(this));
        for (; *it; ++it)
            m_rows.append(static_cast<Row*>(*it));
        m_rowsValid = true;
    }
    return m_rows.size();
}

plistBrowser::Row* plistBrowser::rowAt(int i) const
{
    return i >= 0 && i < rowCount() ? m_rows.at(i) : nullptr;
}

int plistBrowser::indexOf(const QTreeWidgetItem* item) const
{
    // Called for its effect: a stale cache is rebuilt before the search.
    rowCount();
    return m_rows.indexOf(static_cast<Row*>(const_cast<QTreeWidgetItem*>(item)));
}

RowInfo plistBrowser::rowTag(int i) const
{
    const Row* row = rowAt(i);
    return row ? row->tag : RowInfo();
}

QString plistBrowser::rowText(int i) const
{
    const Row* row = rowAt(i);
    return row ? row->text : QString();
}

bool plistBrowser::isRowSelected(int i) const
{
    const Row* row = rowAt(i);
    return row && row->isSelected();
}

int plistBrowser::selectionIndex() const
{
    const int n = rowCount();
    for (int i = 0; i < n; ++i) {
        // m_rows is read directly since rowCount has just brought it up to date.
        if (m_rows.at(i)->isSelected())
            return i;
    }
    return -1;
}

void plistBrowser::setSelectionIndex(int i)
{
    Row* row = rowAt(i);
    if (row)
        setCurrentItem(row, 0, QItemSelectionModel::ClearAndSelect);
    else
        clearSelection();
}

void plistBrowser::setRowExpanded(int i, bool open)
{
    // Only folder rows open: an index noted before the file changed may now name a plain row.
    Row* row = rowAt(i);
    if (row && row->tag.isFolder)
        row->setExpanded(open);
}

void plistBrowser::reloadKeepingView(int side)
{
    // A held index of -1 clears the selection after the reload and skips the click.
    const int held = selectionIndex();
    QList<int> open;
    const int n = rowCount();
    for (int i = 0; i < n; ++i) {
        const RowInfo& tag = m_rows.at(i)->tag;
        if (tag.isFolder && tag.isExpanded)
            open << i;
    }
    deleteAllRows();
    load();
    // Opened top down, every row above a noted one is as it was, so each index names the same row.
    for (int i : std::as_const(open))
        setRowExpanded(i, true);
    setSelectionIndex(held);
    // The click refills the detail fields for the reselected row, as a mouse press would.
    if (held >= 0)
        click(held, side);
}

void plistBrowser::deleteAllRows()
{
    clear();
    rowsChanged();
}

void plistBrowser::mousePressEvent(QMouseEvent* event)
{
    // The click shows the row's details first; selection and dragging follow as usual.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        click(indexOf(itemFromIndex(index)), side());
    QTreeWidget::mousePressEvent(event);
}

void plistBrowser::startDrag(Qt::DropActions)
{
    if (selectedItems().isEmpty())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(Event_DragRow());
    // Dragging out copies; the source file is never changed by it.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

bool plistBrowser::acceptCopy(QDropEvent* event) const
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

void plistBrowser::dragEnterEvent(QDragEnterEvent* event)
{
    acceptCopy(event);
}

void plistBrowser::dragMoveEvent(QDragMoveEvent* event)
{
    // The tree shows where the pointer is; the dropped items still go to the end of the top level.
    QTreeWidget::dragMoveEvent(event);
    acceptCopy(event);
}

void plistBrowser::dropEvent(QDropEvent* event)
{
    // A drop is handled only when it passes the same check as entering and moving.
    if (acceptCopy(event))
        Event_DropObject(event->mimeData());
}
