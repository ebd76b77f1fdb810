/*
 * A timer parented with this object to the view steps the view's vertical scroll bar while follow
 * keeps reporting a drag position inside the auto-scroll margin. Each step emits scrolled with the
 * last position. The timer stops when the position leaves the margin, when an end is reached, or
 * when stop is called.
 */
#include "browser/DragAutoScroll.h"

#include <QAbstractItemView>
#include <QScrollBar>

DragAutoScroll::DragAutoScroll(QAbstractItemView* view, int interval) : QObject(view), m_view(view)
{
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, &DragAutoScroll::step);
}

void DragAutoScroll::follow(const QPoint& pos)
{
    m_pos = pos;
    const int margin = m_view->autoScrollMargin();
    const int height = m_view->viewport()->height();
    const bool nearEdge = m_view->hasAutoScroll() && (pos.y() < margin || pos.y() >= height - margin);
    if (!nearEdge)
        stop();
    else if (!m_timer.isActive())
        m_timer.start();
}

void DragAutoScroll::stop()
{
    m_timer.stop();
}

void DragAutoScroll::step()
{
    QScrollBar* bar = m_view->verticalScrollBar();
    const int before = bar->value();
    // A position above the top margin scrolls up one single step; any other position scrolls down.
    bar->setValue(before + (m_pos.y() < m_view->autoScrollMargin() ? -1 : 1) * bar->singleStep());
    // At either end there is nothing more to scroll.
    if (bar->value() == before)
        stop();
    else
        emit scrolled(m_pos);
}
