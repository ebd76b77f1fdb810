#include "ui/ContentField.h"

#include <QKeyEvent>

void ContentField::keyPressEvent(QKeyEvent* event)
{
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    // Control on other systems, the Control key itself (Qt's Meta) on the Mac.
    if (tab && (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        // Past the text edit's own refusal, which keeps the focus while Tab types tabs.
        QWidget::focusNextPrevChild(!back);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
