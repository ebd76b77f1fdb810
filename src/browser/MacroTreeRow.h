#pragma once

#include "browser/MacroTree.h"

#include <QTreeWidgetItem>

// A row of the list with its text kept beside it. The text is answered from here rather than stored
// as item data, which keeps a reload of a long file quick.
class MacroTree::Row : public QTreeWidgetItem
{
public:
    explicit Row(const QString& text) : text(text) {}

    QVariant data(int column, int role) const override
    {
        if (column == 0 && role == Qt::DisplayRole)
            return text;
        if (column == 0 && role == Qt::ToolTipRole) {
            // A row marked by a view (its accessible description) says so in its tooltip too.
            const QString mark = QTreeWidgetItem::data(0, Qt::AccessibleDescriptionRole).toString();
            return mark.isEmpty() ? text : text + QStringLiteral(" \u2014 ") + mark;
        }
        return QTreeWidgetItem::data(column, role);
    }

    QString text;
};
