#pragma once

#include "browser/MacroItemTree.h"
#include "model/MacroFileState.h"
#include "model/MacroItem.h"

#include <QList>
#include <QString>
#include <QStringList>

// The item typed text belongs to: the state of the file and the item's identity (its row path and the
// item as it was shown: name, content and shortcut) from the moment typing began, with what stood around
// it then. Once the file has changed, the item is found again only where that is certain: nothing else
// but it can be the item found.
class TypedItem
{
public:
    // Where the item is in a file that may have changed.
    enum class Place {
        Found,   // the item, as it was shown, at path
        Changed, // the item itself, changed, at path: everything around it is as it was
        Gone,    // no item of the file is it
        Unsure,  // more than one item could be it, or it changed along with what stood around it
    };
    struct Finding {
        Place place = Place::Gone;
        QString path;   // the row path, for Found and Changed
        MacroItem item; // the item as the file now has it, for Found and Changed
    };

    // No item.
    TypedItem() = default;
    // The item shown at row path from a file in state, whose surroundings are not at hand: found again only
    // in the same state.
    TypedItem(const MacroItem& shown, const QString& path, const MacroFileState& state);
    // The item at row path of items, read from a file in state, with its surroundings; no item when path
    // names none.
    static TypedItem in(const MacroItemTree& items, const QString& path, const MacroFileState& state);

    // True when it names no item.
    bool isNull() const { return m_path.isEmpty(); }
    // The state of the file when typing began.
    const MacroFileState& state() const { return m_state; }
    // The row path the item had then.
    const QString& path() const { return m_path; }
    // Its name as it was shown.
    const QString& name() const { return m_look.name; }

    // Where the item is in items, read from a file in state.
    Finding findIn(const MacroItemTree& items, const MacroFileState& state) const;

private:
    // What makes two items the same to the user.
    struct Look {
        QString name, content, shortcut;
        bool hasKey = false, isFolder = false;
        static Look of(const MacroItem& item);
        bool operator==(const Look& other) const;
    };

    // True when node at of items stands where the item stood, among the same items, under submenus of the
    // same names.
    bool sameSurroundings(const MacroItemTree& items, int at) const;

    MacroFileState m_state;
    QString m_path;
    Look m_look;
    bool m_hasSurroundings = false;
    bool m_unique = false;  // no other item of the file looked the same
    QStringList m_submenus; // the names of the submenus it was in, the top-level one first
    QList<Look> m_siblings; // the items of its submenu (or the top level), itself included
    int m_index = -1;       // its place among them
};
