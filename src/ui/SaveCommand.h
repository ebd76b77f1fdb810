#pragma once

#include "ui/SidePane.h"

#include <QObject>
#include <QPointer>

class QWidget;

// The Save command of the menu and its key: saves the fields of the side that has the focus, or else of
// the side that had it last, as that side's Save button does; nothing when that side has nothing to save.
class SaveCommand : public QObject
{
    Q_OBJECT
public:
    SaveCommand(SidePane& left, SidePane& right, QObject* parent = nullptr);

    // Saves the fields of the side the focus is on or was last on.
    void save();
    // That side; the left one until the focus was on either.
    SidePane& focusedSide() const { return *m_focused; }

private:
    void onFocusChanged(QWidget* now);

    // The window takes its sides down before this, while the focus still moves.
    QPointer<SidePane> m_left;
    QPointer<SidePane> m_right;
    QPointer<SidePane> m_focused;
};
