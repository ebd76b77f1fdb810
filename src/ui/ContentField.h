#pragma once

#include <QPlainTextEdit>

// The content field of a side: macro texts hold tabs, so Tab types one; Ctrl+Tab (and Ctrl+Shift+Tab back)
// moves the focus on, as Tab does elsewhere.
class ContentField : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit ContentField(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
