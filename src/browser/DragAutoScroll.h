#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

class QAbstractItemView;

// Scrolls a view while a drag hovers near its top or bottom edge, so that rows can be dragged past the
// visible part of a long list. Qt does this only for drags it handles itself.
class DragAutoScroll : public QObject
{
    Q_OBJECT
public:
    // For view, scrolling once every interval milliseconds.
    explicit DragAutoScroll(QAbstractItemView* view, int interval = 50);

    // The drag is at pos in the view's viewport: scrolls while pos lies within the view's auto-scroll
    // margin of the top or bottom edge and stops elsewhere.
    void follow(const QPoint& pos);
    // The drag left or ended.
    void stop();
    // True while scrolling.
    bool isActive() const { return m_timer.isActive(); }

signals:
    // The view scrolled one step; the drag is still at pos.
    void scrolled(const QPoint& pos);

private:
    void step();

    QAbstractItemView* m_view;
    QTimer m_timer;
    QPoint m_pos;
};
