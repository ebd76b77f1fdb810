#include "ui/SaveCommand.h"

#include "ui/SidePane.h"

#include <QApplication>

SaveCommand::SaveCommand(SidePane& left, SidePane& right, QObject* parent)
    : QObject(parent), m_left(&left), m_right(&right), m_focused(&left)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { onFocusChanged(now); });
}

void SaveCommand::onFocusChanged(QWidget* now)
{
    // The focus leaving for the menu, a dialog or the window's own controls keeps the side it was on.
    for (SidePane* side : {m_left.data(), m_right.data()}) {
        if (now && side && side->isAncestorOf(now))
            m_focused = side;
    }
}

void SaveCommand::save()
{
    if (m_focused)
        m_focused->saveIfEdited();
}
