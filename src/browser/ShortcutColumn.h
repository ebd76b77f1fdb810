#pragma once

#include <QHash>
#include <QString>

#include <pugixml.hpp>

class QTreeWidget;

// The Shortcut column of a macro tree: each macro's shortcut as the Macros menu shows it in the platform's
// notation, and for the macros whose shortcut another macro of the same file has too, the note naming
// those others.
class ShortcutColumn
{
public:
    // The column's index in the tree.
    static constexpr int index = 1;

    // Gives tree its Name and Shortcut columns, the header shown, the names taking the spare width; the
    // current cell is kept in the Name column.
    static void setUp(QTreeWidget& tree);
    // The column's text for a stored "key" text; empty when blank.
    static QString text(const QString& stored);

    // Finds the clashing macros of the file whose top level is array (at every depth).
    void read(pugi::xml_node array);
    // The note of the item at rowPath ("Same shortcut as “Footnote”"); empty when it clashes with none.
    QString clashNote(const QString& rowPath) const { return m_notes.value(rowPath); }

private:
    QHash<QString, QString> m_notes; // by row path
};
