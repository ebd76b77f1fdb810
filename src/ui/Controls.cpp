#include "ui/Controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

QLabel* Controls::label(AnchorLayout* layout, const QString& name, const QString& text, const QRect& rect,
                        int edges, bool bold)
{
    auto* widget = make<QLabel>(layout, name, rect, edges);
    widget->setText(text);
    widget->setTextInteractionFlags(Qt::NoTextInteraction);
    if (bold) {
        QFont font = widget->font();
        font.setBold(true);
        widget->setFont(font);
    }
    return widget;
}

QPushButton* Controls::button(AnchorLayout* layout, const QString& name, const QString& caption,
                              const QString& help, const QRect& rect, int edges, bool shown)
{
    auto* widget = make<QPushButton>(layout, name, rect, edges);
    widget->setText(caption);
    widget->setToolTip(help);
    widget->setAutoDefault(false);
    widget->setVisible(shown);
    return widget;
}

QPlainTextEdit* Controls::textArea(AnchorLayout* layout, const QString& name, const QRect& rect, int edges)
{
    auto* widget = make<QPlainTextEdit>(layout, name, rect, edges);
    widget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    widget->setReadOnly(true);
    // Macro contents indent with tabs; four blanks wide reads like TeXShop's editor.
    widget->setTabStopDistance(4 * widget->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    return widget;
}

QLineEdit* Controls::textField(AnchorLayout* layout, const QString& name, const QRect& rect, int edges)
{
    auto* widget = make<QLineEdit>(layout, name, rect, edges);
    widget->setReadOnly(true);
    return widget;
}
