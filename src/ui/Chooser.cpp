#include "ui/Chooser.h"

#include <QKeyEvent>
#include <QWheelEvent>

Chooser::Chooser(QWidget* parent) : QComboBox(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize Chooser::sizeHint() const
{
    return {comfortableWidth, QComboBox::sizeHint().height()};
}

QSize Chooser::minimumSizeHint() const
{
    return {narrowestWidth, QComboBox::minimumSizeHint().height()};
}

void Chooser::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // The closed chooser would step to the next entry and act on it; the list lets the user pick.
        showPopup();
        event->accept();
        return;
    default:
        break;
    }
    // Typed letters would jump to an entry and act on it as well; Space opens the list.
    if (event->key() != Qt::Key_Space && !event->text().isEmpty() && event->text().at(0).isPrint()) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void Chooser::wheelEvent(QWheelEvent* event)
{
    // Scrolling over the chooser must not pick the entries it passes.
    event->ignore();
}
