#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QToolButton;

// The shortcut editor of a side's detail area: shows a macro's shortcut in the platform's notation and
// records a new one from the keys pressed in it. Backspace or Delete alone, or its clear button, clears it;
// keys TeXShop cannot store are refused with the reason. Return saves, as in the name field; Tab leaves;
// Esc cancels the recording, putting back the shortcut the field held when it took the focus. Not a text
// field, so that no paste or typing can put a text into it that no key press gives.
class ShortcutField : public QFrame
{
    Q_OBJECT
public:
    explicit ShortcutField(QWidget* parent = nullptr);

    // Shows stored, an item's "key" text, as the program's doing (no edited signal).
    void setStored(const QString& stored);
    // The "key" text the field holds: as set, or as the user's keys made it; empty for none.
    const QString& stored() const { return m_stored; }
    // The text shown for it.
    QString shownText() const;
    // The field takes no keys while read-only, as a read-only text field.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    // The clear button.
    QToolButton* clearButton() const { return m_clear; }

signals:
    // The user set or cleared the shortcut.
    void edited();
    // The user pressed keys TeXShop cannot keep as a shortcut; reason says why, word for word.
    void refused(const QString& reason);
    // The user pressed Return (or Enter) alone, to save.
    void returnPressed();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void display(const QString& stored);
    void updateClearButton();

    QString m_stored;
    QString m_atFocus; // what the field held when it took the focus, for Esc to put back
    bool m_readOnly = false;
    QLabel* m_text;
    QToolButton* m_clear;
};
