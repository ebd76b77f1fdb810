#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Makes the main window's controls the way they all look: named, without a parent until a layout takes
// them.
class Controls
{
public:
    template <typename W> static W* make(const QString& name)
    {
        auto* widget = new W;
        widget->setObjectName(name);
        return widget;
    }

    // A caption the user cannot select.
    static QLabel* label(const QString& name, const QString& text, bool bold = false);
    // A button with its help text, never the default one. Hidden, it keeps its place in the layout, so
    // that the controls around it do not move when it comes and goes.
    static QPushButton* button(const QString& name, const QString& caption, const QString& help, bool shown);
    // A read-only text area with a vertical scroll bar and macro-wide tabs; Tab types a tab, Ctrl+Tab leaves.
    static QPlainTextEdit* textArea(const QString& name);
    // A read-only one-line field.
    static QLineEdit* textField(const QString& name);
};
