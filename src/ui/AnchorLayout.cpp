#include "ui/AnchorLayout.h"

#include <QWidget>
#include <QWidgetItem>

AnchorLayout::AnchorLayout(const QSize& designSize, QWidget* parent)
    : QLayout(parent), m_designSize(designSize)
{
    setContentsMargins(0, 0, 0, 0);
}

AnchorLayout::~AnchorLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void AnchorLayout::addWidget(QWidget* widget, const QRect& rect, int edges)
{
    addChildWidget(widget);
    m_entries.append({new QWidgetItem(widget), rect, edges});
    invalidate();
}

void AnchorLayout::setRect(QWidget* widget, const QRect& rect)
{
    for (Entry& entry : m_entries) {
        if (entry.item->widget() == widget)
            entry.rect = rect;
    }
    // Placed now, not at the next layout pass, so that the change shows at once. The container's own
    // rectangle is taken: the layout forgets its own whenever a control shows or hides.
    if (QWidget* container = parentWidget())
        setGeometry(container->contentsRect());
}

void AnchorLayout::addItem(QLayoutItem* item)
{
    m_entries.append({item, QRect(QPoint(0, 0), item->sizeHint()), Left | Top});
}

QLayoutItem* AnchorLayout::itemAt(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).item : nullptr;
}

QLayoutItem* AnchorLayout::takeAt(int index)
{
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    return m_entries.takeAt(index).item;
}

QRect AnchorLayout::place(const QRect& rect, int edges, const QSize& designSize, const QSize& size)
{
    const int dx = size.width() - designSize.width();
    const int dy = size.height() - designSize.height();
    QRect r = rect;
    if ((edges & Left) && (edges & Right))
        r.setWidth(rect.width() + dx);
    else if (edges & Right)
        r.moveLeft(rect.left() + dx);
    if ((edges & Top) && (edges & Bottom))
        r.setHeight(rect.height() + dy);
    else if (edges & Bottom)
        r.moveTop(rect.top() + dy);
    return r;
}

void AnchorLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    for (const Entry& entry : std::as_const(m_entries)) {
        QRect r = place(entry.rect, entry.edges, m_designSize, rect.size());
        r.translate(rect.topLeft());
        // Placed directly: hidden controls keep their place too, and no size hint overrides the design.
        if (QWidget* widget = entry.item->widget())
            widget->setGeometry(r);
        else
            entry.item->setGeometry(r);
    }
}
