/*
 * Builds an in-memory copy of a macro file's items and keeps the state of the bytes they came
 * from, so an edit can be planned and judged against one read. A place is a list of indexes from
 * the top level down. The helpers walk the entries depth first, each item before its children, to
 * list owned items, submenu arrays, tree rows and a text view. insert, take and set change the
 * copy so a worker can build the tree it expects after an edit. The static functions convert
 * places to row paths and to plister paths.
 */
#include "StressTree.h"

#include "browser/ItemArrayReader.h"
#include "browser/TreeRow.h"
#include "model/MacroDocument.h"
#include "platform/AtomicFile.h"

#include <QDir>

namespace
{

// Submenus get their row path as indexes joined by commas, "3" and then "3,0", the same form
// rowPath makes.
QList<StressTree::Entry> entriesOf(pugi::xml_node array, const QString& parentPath)
{
    QList<StressTree::Entry> entries;
    const QList<MacroItem> items = ItemArrayReader::read(array, parentPath, QString()).items;
    for (int i = 0; i < items.size(); ++i) {
        const MacroItem& item = items[i];
        StressTree::Entry entry{item.name, item.content, item.isFolder, {}};
        if (item.isFolder) {
            const QString path = parentPath.isEmpty() ? QString::number(i)
                                                      : parentPath + QLatin1Char(',') + QString::number(i);
            entry.children = entriesOf(item.submenu, path);
        }
        entries.append(entry);
    }
    return entries;
}

void collectPlaces(const QList<StressTree::Entry>& entries, const StressTree::Place& parent,
                   const QString& prefix, QList<StressTree::Place>& out)
{
    for (int i = 0; i < entries.size(); ++i) {
        const StressTree::Place place = parent + StressTree::Place{i};
        // Items inside a submenu are visited even when the submenu's own name lacks the prefix, so
        // owned items are found at any depth.
        if (entries[i].name.startsWith(prefix))
            out.append(place);
        if (entries[i].isFolder)
            collectPlaces(entries[i].children, place, prefix, out);
    }
}

void collectArrays(const QList<StressTree::Entry>& entries, const StressTree::Place& parent,
                   QList<StressTree::Place>& out)
{
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].isFolder) {
            out.append(parent + StressTree::Place{i});
            collectArrays(entries[i].children, parent + StressTree::Place{i}, out);
        }
    }
}

void collectRows(const QList<StressTree::Entry>& entries, const StressTree::Place& parent,
                 QList<RearrangePlan::Row>& out)
{
    for (int i = 0; i < entries.size(); ++i) {
        const StressTree::Place place = parent + StressTree::Place{i};
        // Folder rows are given as open as well, so the rows match a tree with every submenu
        // expanded.
        out.append({StressTree::rowPath(place), entries[i].isFolder, entries[i].isFolder, false});
        if (entries[i].isFolder)
            collectRows(entries[i].children, place, out);
    }
}

void collectView(const QList<StressTree::Entry>& entries, const QString& array, const QString& prefix,
                 QStringList& out)
{
    for (const StressTree::Entry& entry : entries) {
        if (entry.name.startsWith(prefix))
            out << array + QStringLiteral(" > ") + entry.name + QStringLiteral(" | ") + entry.content;
        if (entry.isFolder)
            collectView(entry.children, array + QStringLiteral(" > ") + entry.name, prefix, out);
    }
}

} // namespace

bool StressTree::read(const QString& path, QString* error)
{
    std::string bytes;
    const AtomicFile::Result read = AtomicFile::read(QDir::toNativeSeparators(path).toStdString(), bytes);
    if (!read) {
        *error = QString::fromStdString(read.error);
        return false;
    }
    MacroDocument document;
    if (!document.loadCheckedBytes(bytes, error))
        return false;
    // The state and the items are set only after the check passes, so a failed read leaves the
    // previous ones. Both come from the same bytes, so the state sent with an edit describes
    // exactly the items it was planned on.
    m_state = MacroFileState::ofBytes(QByteArray(bytes.data(), qsizetype(bytes.size())));
    m_items = entriesOf(document.rootNode(), QString());
    return true;
}

QList<StressTree::Place> StressTree::placesOf(const QString& prefix) const
{
    QList<Place> places;
    collectPlaces(m_items, {}, prefix, places);
    return places;
}

const StressTree::Entry* StressTree::at(const Place& place) const
{
    const QList<Entry>* array = &m_items;
    // An empty place returns null. So does an index out of range, or a step down through an item
    // that is not a submenu.
    const Entry* entry = nullptr;
    for (const int index : place) {
        if (!array || index < 0 || index >= array->size())
            return nullptr;
        entry = &(*array)[index];
        array = entry->isFolder ? &entry->children : nullptr;
    }
    return entry;
}

int StressTree::arraySize(const Place& arrayPlace) const
{
    if (arrayPlace.isEmpty())
        return int(m_items.size());
    const Entry* folder = at(arrayPlace);
    return folder && folder->isFolder ? int(folder->children.size()) : -1;
}

QList<StressTree::Place> StressTree::arrays() const
{
    // The top level comes first as the empty place, so the list is never empty and picking from it
    // always has a bound of at least 1.
    QList<Place> arrays{Place()};
    collectArrays(m_items, {}, arrays);
    return arrays;
}

QList<RearrangePlan::Row> StressTree::rows() const
{
    QList<RearrangePlan::Row> rows;
    collectRows(m_items, {}, rows);
    return rows;
}

QList<StressTree::Entry>* StressTree::arrayAt(const Place& arrayPlace)
{
    QList<Entry>* array = &m_items;
    // There are no bounds checks here. Each index must name an existing submenu, as places from
    // this same tree's placesOf, arrays or rows do.
    for (const int index : arrayPlace)
        array = &(*array)[index].children;
    return array;
}

void StressTree::insert(const Place& arrayPlace, int index, const Entry& entry)
{
    arrayAt(arrayPlace)->insert(index, entry);
}

StressTree::Entry StressTree::take(const Place& place)
{
    // The parent array is the place without its last index, so place must not be empty.
    return arrayAt(place.mid(0, place.size() - 1))->takeAt(place.last());
}

void StressTree::set(const Place& place, const QString& name, const QString& content)
{
    Entry& entry = (*arrayAt(place.mid(0, place.size() - 1)))[place.last()];
    entry.name = name;
    entry.content = content;
}

QStringList StressTree::ownView(const QString& prefix) const
{
    QStringList view;
    collectView(m_items, QStringLiteral("top"), prefix, view);
    return view;
}

QString StressTree::rowPath(const Place& place)
{
    QStringList parts;
    for (const int index : place)
        parts << QString::number(index);
    return parts.join(QLatin1Char(','));
}

StressTree::Place StressTree::placeOf(const QString& rowPath)
{
    Place place;
    // SkipEmptyParts turns the empty row path into the empty place. Parts that are not numbers
    // become 0 through toInt.
    for (const QString& part : rowPath.split(QLatin1Char(','), Qt::SkipEmptyParts))
        place << part.toInt();
    return place;
}

QString StressTree::toolPath(const Place& place)
{
    return TreeRow::toolPath(rowPath(place));
}

QString StressTree::arrayToolPath(const Place& arrayPlace)
{
    // The top level's array is "/submenu". A submenu's array is its item's path with "/submenu"
    // appended.
    return arrayPlace.isEmpty() ? QStringLiteral("/submenu")
                                : toolPath(arrayPlace) + QStringLiteral("/submenu");
}
