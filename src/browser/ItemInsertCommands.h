#pragma once

#include "browser/MacroItemTree.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The plister commands that write an item read elsewhere, with everything below it, into an array of a
// macro file: a new dict, then its name, content and shortcut, or for a submenu its name and its items one
// by one. Built from the item's values alone, so the file it came from takes no part.
class ItemInsertCommands
{
public:
    // Commands that change the file at file.
    explicit ItemInsertCommands(const QString& file) : m_file(file) {}

    // Places node of tree, with everything below it, at index of the array of the submenu at row path folder
    // ("" for the top level), which holds size elements before it.
    void insert(const MacroItemTree& tree, int node, const QString& folder, int index, int size);
    // Places a submenu named name, holding nothing, at index of the array of folder, which holds size
    // elements.
    void insertEmptySubmenu(const QString& name, const QString& folder, int index, int size);
    // Sets the content of the macro at rowPath.
    void setContent(const QString& rowPath, const QString& content);
    // Gives the macro at rowPath the shortcut stored ("key" text): removes its "key" pair when stored is
    // blank, else sets the pair, adding it when hasKey says the macro has none.
    void setShortcut(const QString& rowPath, bool hasKey, const QString& stored);

    // The commands composed so far, in order.
    const QList<QStringList>& commands() const { return m_commands; }
    QList<QStringList> takeCommands() { return std::exchange(m_commands, {}); }

    // The plister path of the array of the submenu at row path folder ("" for the top level).
    static QString arrayPath(const QString& folder);

private:
    // Adds a new dict at index of the array at array, which holds size elements; returns the dict's path.
    QString newDict(const QString& array, int index, int size);
    void addString(const QString& key, const QString& value, const QString& dict);
    // Fills the new dict at dict from node of tree.
    void fill(const MacroItemTree& tree, int node, const QString& dict);

    QString m_file;
    QList<QStringList> m_commands;
};
