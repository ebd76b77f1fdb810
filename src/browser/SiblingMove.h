#pragma once

#include "browser/RearrangePlan.h"

#include <QList>
#include <QString>

// Moving the selected rows up or down by one place at their level (Move Up / Move Down): the item next to
// them at that level changes sides, planned by RearrangePlan on the rows with that level's submenus seen
// closed, so that the neighbour is never dropped inside one of them. Only a run of neighbouring items of one
// submenu (rows inside a selected submenu travel with it) can move, and not past either end.
class SiblingMove
{
public:
    // The move of rows' selected rows on the file at filePath, down or up.
    static SiblingMove plan(const QList<RearrangePlan::Row>& rows, const QString& filePath, bool down);

    // Whether the move cannot be made, and why.
    bool isRefused() const { return !m_refusal.isEmpty(); }
    const QString& refusal() const { return m_refusal; }
    // The plister argument lists that make the move, all or none.
    const QList<QStringList>& commands() const { return m_plan.commands(); }
    // Where the item at rowPath (any row of the file, shown or not) stands after the move.
    QString pathAfter(const QString& rowPath) const;
    // The number of items moved (the selected run).
    int count() const { return m_last - m_first + 1; }

private:
    QString m_refusal;
    QString m_parent; // the row path of the level the rows move in; empty for the top level
    int m_first = 0, m_last = 0;
    bool m_down = false;
    RearrangePlan m_plan;
};
