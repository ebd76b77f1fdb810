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
        if (column == 0 && role == Qt::DisplayRole)
            return text;
        if (column == 0 && role == Qt::ToolTipRole) {
            // A row marked by a view (its accessible description) says so in its tooltip too.
            const QString mark = QTreeWidgetItem::data(0, Qt::AccessibleDescriptionRole).toString();
            return mark.isEmpty() ? text : text + QStringLiteral(" \u2014 ") + mark;
        }
        if (column == ShortcutColumn::index) {
            if (role == Qt::DisplayRole)
                return shortcut;
            if (role == Qt::ToolTipRole)
                return clashNote.isEmpty() ? shortcut : clashNote;
            if (role == Qt::DecorationRole && !clashNote.isEmpty())
                return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        }
        if (role == Qt::AccessibleDescriptionRole && !clashNote.isEmpty()) {
            const QString mark = QTreeWidgetItem::data(column, role).toString();
            return mark.isEmpty() ? clashNote : mark + QStringLiteral("; ") + clashNote;
        }
        return QTreeWidgetItem::data(column, role);
    }

    QString text;
    QString shortcut;  // as the Shortcut column shows it
    QString clashNote; // names the other macros with the same shortcut; empty when none
};
