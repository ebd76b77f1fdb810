/*
 * Records a macro shortcut from key presses instead of typed text. Each press goes through
 * MacroShortcut::fromKeyPress, and the stored text it gives is kept in m_stored and shown in the
 * platform's notation. display() is the one place that sets the stored value, the label, the
 * accessible description and the clear button together, so setStored, the clear button, Backspace,
 * Esc and a new shortcut all pass through it. setStored is the program's path and emits nothing,
 * while the key handler emits edited only when the value really changes. m_atFocus holds the value
 * from the last focus-in or setStored, for Esc.
 */
#include "ui/ShortcutField.h"

#include "model/MacroShortcut.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

ShortcutField::ShortcutField(QWidget* parent)
    : QFrame(parent), m_text(new QLabel(this)), m_clear(new QToolButton(this))
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Shortcut"));
    setToolTip(QStringLiteral("Press the keys of the macro's shortcut; Backspace clears it"));
    m_text->setObjectName(QStringLiteral("shortcutText"));
    m_clear->setObjectName(QStringLiteral("shortcutClearButton"));
    m_clear->setAccessibleName(QStringLiteral("Clear shortcut"));
    m_clear->setToolTip(QStringLiteral("Clear shortcut"));
    m_clear->setText(QStringLiteral("\u2715"));
    m_clear->setAutoRaise(true);
    // The button takes no focus, so clicking it leaves the keyboard focus in place and Tab never
    // stops on it.
    m_clear->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_clear);
    // Unlike setStored, clearing here is the user's edit and emits edited; the button can only be
    // clicked while shown, that is while something is stored.
    connect(m_clear, &QToolButton::clicked, this, [this] {
        display(QString());
        emit edited();
    });
    updateClearButton();
}

void ShortcutField::setStored(const QString& stored)
{
    display(stored);
    // Setting m_atFocus as well makes Esc after a program change go back to this value, not to an
    // older one.
    m_atFocus = stored;
}

QString ShortcutField::shownText() const
{
    return m_text->text();
}

void ShortcutField::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    updateClearButton();
}

void ShortcutField::display(const QString& stored)
{
    m_stored = stored;
    m_text->setText(MacroShortcut::display(stored, MacroShortcut::nativeNotation()));
    setAccessibleDescription(m_text->text());
    updateClearButton();
}

void ShortcutField::updateClearButton()
{
    // For example, a stored text of only spaces counts as empty and shows no button.
    m_clear->setVisible(!m_readOnly && isEnabled() && !m_stored.trimmed().isEmpty());
}

bool ShortcutField::event(QEvent* event)
{
    // The keys pressed in the field are its own, before any menu or window shortcut can take them (Delete
    // would otherwise delete the selected items); Tab still moves the focus on.
    if (event->type() == QEvent::ShortcutOverride && !m_readOnly) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab) {
            // Accepting the override makes Qt deliver the key to keyPressEvent as an ordinary
            // press instead of firing a matching shortcut.
            event->accept();
            return true;
        }
    }
    return QFrame::event(event);
}

void ShortcutField::focusInEvent(QFocusEvent* event)
{
    m_atFocus = m_stored;
    QFrame::focusInEvent(event);
}

void ShortcutField::keyPressEvent(QKeyEvent* event)
{
    // Tab and Backtab reach QFrame so that focus moves on, and a read-only field handles no keys
    // itself.
    if (m_readOnly || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
    // Only the keys alone; with a modifier they are a shortcut like any other (the keypad's Enter comes
    // with the keypad modifier).
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            emit returnPressed();
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            // Esc with no change since the focus came emits nothing.
            if (m_stored != m_atFocus) {
                display(m_atFocus);
                emit edited();
            }
            return;
        }
    }
    const MacroShortcut::KeyPress press =
        MacroShortcut::fromKeyPress(event->keyCombination(), MacroShortcut::nativeNotation());
    switch (press.kind) {
    case MacroShortcut::KeyPress::Kind::Waiting:
        return;
    case MacroShortcut::KeyPress::Kind::Refused:
        emit refused(press.reason);
        return;
    case MacroShortcut::KeyPress::Kind::Cleared:
        // Clearing an already empty field is no edit, so no signal is sent.
        if (m_stored.isEmpty())
            return;
        display(QString());
        break;
    case MacroShortcut::KeyPress::Kind::Shortcut:
        // Pressing the shortcut already held changes nothing and sends no signal.
        if (press.shortcut.toStored() == m_stored)
            return;
        display(press.shortcut.toStored());
        break;
    }
    emit edited();
}

void ShortcutField::changeEvent(QEvent* event)
{
    // Enabling or disabling the field changes whether the clear button may show, so it is judged
    // again.
    if (event->type() == QEvent::EnabledChange)
        updateClearButton();
    QFrame::changeEvent(event);
}
