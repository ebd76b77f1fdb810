/*
 * Builds the main window's controls without a parent, each named through make and given its shared
 * look. Text areas and fields start read-only, and buttons never become the default.
 */
#include "ui/Controls.h"

#include "ui/ContentField.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

QLabel* Controls::label(const QString& name, const QString& text, bool bold)
{
    auto* widget = make<QLabel>(name);
    widget->setText(text);
    // The caption cannot be selected, and its links cannot be clicked.
    widget->setTextInteractionFlags(Qt::NoTextInteraction);
    if (bold) {
        QFont font = widget->font();
        font.setBold(true);
        widget->setFont(font);
    }
    return widget;
}

QPushButton* Controls::button(const QString& name, const QString& caption, const QString& help, bool shown)
{
    auto* widget = make<QPushButton>(name);
    widget->setText(caption);
    widget->setToolTip(help);
    // Off, so gaining the focus never makes this button the one that Return presses.
    widget->setAutoDefault(false);
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
    // Shown with the window, as the layout's other controls are.
    if (!shown)
        widget->hide();
    return widget;
}

QPlainTextEdit* Controls::textArea(const QString& name)
{
    auto* widget = make<ContentField>(name);
    widget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    widget->setReadOnly(true);
    // Macro contents indent with tabs; four blanks wide reads like TeXShop's editor.
    widget->setTabStopDistance(4 * widget->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    return widget;
}

QLineEdit* Controls::textField(const QString& name)
{
    auto* widget = make<QLineEdit>(name);
    // Read-only like the text area, until a caller changes that.
    widget->setReadOnly(true);
    return widget;
}
