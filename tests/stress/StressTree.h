#pragma once

#include "browser/RearrangePlan.h"
#include "model/MacroFileState.h"

#include <QList>
#include <QString>
#include <QStringList>

// A macro file as a stress worker sees it: read once, as a tree reads it (the state of the bytes and the
// items parsed from the same bytes), and a plain copy of its items that the worker edits in memory to know
// what the file must hold after an edit of its own.
class StressTree
{
public:
    // One item: a macro or a submenu with its items.
    struct Entry {
        QString name;
        QString content;
        bool isFolder = false;
        QList<Entry> children;
    };
    // An item's place: its index in the top level, then in each submenu down to it.
    using Place = QList<int>;

    // Reads the file at path; false with why in *error when it cannot be read or fails the macro plist
    // check.
    bool read(const QString& path, QString* error);

    // The state of the bytes the items were read from.
    const MacroFileState& state() const { return m_state; }
    // The top-level items.
    const QList<Entry>& items() const { return m_items; }

    // The places of the items whose names start with prefix, depth first.
    QList<Place> placesOf(const QString& prefix) const;
    // The item at place; null when there is none.
    const Entry* at(const Place& place) const;
    // The number of items in the array at arrayPlace (empty for the top level); -1 when it is no submenu.
    int arraySize(const Place& arrayPlace) const;
    // The places of every submenu's array, the top level (empty) first.
    QList<Place> arrays() const;
    // Every item in list order as a tree with every submenu open shows it.
    QList<RearrangePlan::Row> rows() const;

    // Puts entry at index in the array at arrayPlace.
    void insert(const Place& arrayPlace, int index, const Entry& entry);
    // Takes out the item at place and returns it.
    Entry take(const Place& place);
    // Sets the name and content of the item at place.
    void set(const Place& place, const QString& name, const QString& content);

    // The items whose names start with prefix, one line each ("array > name | content"), depth first.
    QStringList ownView(const QString& prefix) const;

    // A place as a tree's row path ("3,0") and the other way round.
    static QString rowPath(const Place& place);
    static Place placeOf(const QString& rowPath);
    // A place as plister's path (/submenu/3/submenu/0), the array at arrayPlace with an empty place.
    static QString toolPath(const Place& place);
    static QString arrayToolPath(const Place& arrayPlace);

private:
    QList<Entry>* arrayAt(const Place& arrayPlace);

    MacroFileState m_state;
    QList<Entry> m_items;
};
