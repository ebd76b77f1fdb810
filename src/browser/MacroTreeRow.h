#pragma once

#include "browser/MacroTree.h"
#include "browser/ShortcutColumn.h"

#include <QApplication>
#include <QStyle>
#include <QTreeWidgetItem>

// A row of the list with its texts kept beside it. The texts are answered from here rather than stored
// as item data, which keeps a reload of a long file quick.
class MacroTree::Row : public QTreeWidgetItem
{
public:
    explicit Row(const QString& text, const QString& shortcut = {}, const QString& clashNote = {})
        : text(text), shortcut(shortcut), clashNote(clashNote)
    {
    }

    QVariant data(int column, int role) const override
    {
        if (column == 0 && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
            return text;
        if (column == ShortcutColumn::index) {
            if (role == Qt::DisplayRole)
                return shortcut;
            if (role == Qt::ToolTipRole)
                return clashNote.isEmpty() ? shortcut : clashNote;
            if (role == Qt::DecorationRole && !clashNote.isEmpty())
                return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        }
        if (role == Qt::AccessibleDescriptionRole && !clashNote.isEmpty())
            return clashNote;
        return QTreeWidgetItem::data(column, role);
    }

    QString text;
    QString shortcut;  // as the Shortcut column shows it
    QString clashNote; // names the other macros with the same shortcut; empty when none
};
