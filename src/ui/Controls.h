#pragma once

#include "ui/AnchorLayout.h"

#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Makes the main window's controls the way they all look: named, placed in an anchor layout at their
// design rectangle and anchored to the given edges.
class Controls
{
public:
    template <typename W>
    static W* make(AnchorLayout* layout, const QString& name, const QRect& rect, int edges)
    {
        auto* widget = new W;
        widget->setObjectName(name);
        layout->addWidget(widget, rect, edges);
        return widget;
    }

    // A caption the user cannot select.
    static QLabel* label(AnchorLayout* layout, const QString& name, const QString& text, const QRect& rect,
                         int edges, bool bold = false);
    // A button with its help text, never the default one.
    static QPushButton* button(AnchorLayout* layout, const QString& name, const QString& caption,
                               const QString& help, const QRect& rect, int edges, bool shown);
    // A read-only text area with a vertical scroll bar and macro-wide tabs.
    static QPlainTextEdit* textArea(AnchorLayout* layout, const QString& name, const QRect& rect, int edges);
    // A read-only one-line field.
    static QLineEdit* textField(AnchorLayout* layout, const QString& name, const QRect& rect, int edges);
};
