/*
 * Converts a macro shortcut between its stored text, the value type, display text and editor key
 * presses. parse reads a capital or small letter followed by modifier words in any order, and
 * toStored writes them back in storedModifiers order. A round trip therefore normalises the text:
 * "e+ControlKey+ShiftKey" becomes "E+ShiftKey+ControlKey". display and sameStored build on parse,
 * while fromKeyPress maps Qt's modifiers onto the same bits.
 */
#include "model/MacroShortcut.h"

#include <QKeySequence>

namespace
{

// Pairs a Modifier bit with the exact, case-sensitive word that names it in stored text.
struct ModifierWord {
    MacroShortcut::Modifier bit;
    QLatin1String stored; // as TeXShop writes it after the letter
};

// Also the order in which toStored writes them.
constexpr ModifierWord storedModifiers[] = {
    {MacroShortcut::Shift, QLatin1String("+ShiftKey")},
    {MacroShortcut::Option, QLatin1String("+OptionKey")},
    {MacroShortcut::Control, QLatin1String("+ControlKey")},
};

// Wraps text in curly quotes for the messages shown to the user.
QString quoted(const QString& text)
{
    return QStringLiteral("\u201C") + text + QStringLiteral("\u201D");
}

// Only ASCII A to Z counts as a letter; other alphabets' letters are refused.
bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

} // namespace

// A non-letter leaves m_letter null, so isEmpty is true. Modifier bits outside the three known
// ones are dropped.
MacroShortcut::MacroShortcut(QChar letter, int modifiers)
{
    if (isAsciiLetter(letter)) {
        m_letter = letter.toUpper();
        m_modifiers = modifiers & (Shift | Option | Control);
    }
}

MacroShortcut::Parsed MacroShortcut::parse(const QString& stored)
{
    // A blank text returns a default Parsed: no shortcut and no problem, so it converts to true.
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return {};
    const auto refused = [&](const QString& why) {
        return Parsed{{}, quoted(text) + QStringLiteral(" is not a TeXShop shortcut: ") + why};
    };
    // For example, "3+ShiftKey" is refused here, before any modifier is read.
    if (!isAsciiLetter(text.front()))
        return refused(QStringLiteral("it should be one letter followed by any of +ShiftKey, +OptionKey, "
                                      "+ControlKey."));
    int modifiers = 0;
    // rest is consumed one modifier word at a time until nothing is left.
    QStringView rest = QStringView(text).mid(1);
    while (!rest.isEmpty()) {
        const ModifierWord* found = nullptr;
        // No stored word is a prefix of another, so at most one matches. Matching is
        // case-sensitive, so "+shiftkey" is refused.
        for (const ModifierWord& word : storedModifiers) {
            if (rest.startsWith(word.stored))
                found = &word;
        }
        if (!found)
            return refused(quoted(rest.toString()) + QStringLiteral(" after the letter is not one of ") +
                           QStringLiteral("+ShiftKey, +OptionKey, +ControlKey."));
        // A repeated word such as "E+ShiftKey+ShiftKey" is refused, not silently merged.
        if (modifiers & found->bit)
            return refused(quoted(QString(found->stored)) + QStringLiteral(" is named twice."));
        modifiers |= found->bit;
        rest = rest.mid(found->stored.size());
    }
    // The constructor capitalises the letter, so "e+ShiftKey" gives the letter E.
    return {MacroShortcut(text.front(), modifiers), {}};
}

QString MacroShortcut::toStored() const
{
    if (isEmpty())
        return {};
    // The letter comes first, then the modifier words in table order: Shift, Option, Control.
    QString text(m_letter);
    for (const ModifierWord& word : storedModifiers) {
        if (m_modifiers & word.bit)
            text += word.stored;
    }
    return text;
}

QString MacroShortcut::toText(Notation notation) const
{
    if (isEmpty())
        return {};
    QString text;
    if (notation == Notation::Mac) {
        // Apple's order: Control, Option, Shift, Command.
        if (m_modifiers & Control)
            text += QChar(0x2303);
        if (m_modifiers & Option)
            text += QChar(0x2325);
        if (m_modifiers & Shift)
            text += QChar(0x21E7);
        // Command is always shown, just before the letter: Control+Shift with E reads "⌃⇧⌘E".
        text += QChar(0x2318);
        return text + m_letter;
    }
    // Qt's own text for the same keys (Command as its Ctrl, Control as its Meta), so that the column reads as
    // Qt's key sequences do elsewhere on the platform.
    Qt::KeyboardModifiers keys = Qt::ControlModifier;
    if (m_modifiers & Control)
        keys |= Qt::MetaModifier;
    if (m_modifiers & Option)
        keys |= Qt::AltModifier;
    if (m_modifiers & Shift)
        keys |= Qt::ShiftModifier;
    // m_letter is always a capital A to Z, and Qt's key codes for A to Z are consecutive, so 'E'
    // maps to Qt::Key_E.
    const auto key = Qt::Key(Qt::Key_A + (m_letter.unicode() - u'A'));
    return QKeySequence(QKeyCombination(keys, key)).toString(QKeySequence::PortableText);
}

QString MacroShortcut::display(const QString& stored, Notation notation)
{
    const Parsed parsed = parse(stored);
    // Text that does not parse is shown trimmed as it stands, so the user still sees it.
    return parsed ? parsed.shortcut.toText(notation) : stored.trimmed();
}

bool MacroShortcut::sameStored(const QString& a, const QString& b)
{
    // Identical texts match at once, even when neither of them parses.
    if (a == b)
        return true;
    const Parsed first = parse(a);
    const Parsed second = parse(b);
    // "e+ControlKey+ShiftKey" and " E+ShiftKey+ControlKey" name the same keys. Two blank texts
    // both parse to the empty shortcut, so they are equal too.
    if (first && second)
        return first.shortcut == second.shortcut;
    return a.trimmed() == b.trimmed();
}

MacroShortcut::KeyPress MacroShortcut::fromKeyPress(QKeyCombination pressed, Notation notation)
{
    const int key = pressed.key();
    // Keypad and group-switch bits are dropped, so those keys count as plain letters.
    const Qt::KeyboardModifiers modifiers =
        pressed.keyboardModifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    // A modifier key pressed alone, or an unknown key, leaves the editor waiting for a letter.
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_unknown:
    case 0:
        return {KeyPress::Kind::Waiting, {}, {}};
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // Backspace or Delete with a modifier falls through and is refused below as not a letter.
        if (modifiers == Qt::NoModifier)
            return {KeyPress::Kind::Cleared, {}, {}};
        break;
    default:
        break;
    }
    // Qt reports the letter key as Key_A to Key_Z whether or not Shift is held.
    if (key < Qt::Key_A || key > Qt::Key_Z)
        return {KeyPress::Kind::Refused,
                {},
                QStringLiteral("TeXShop can keep only a letter from A to Z as a macro shortcut.")};
    // Qt's ControlModifier stands for Command here; a letter pressed without it cannot be stored.
    if (!(modifiers & Qt::ControlModifier))
        return {
            KeyPress::Kind::Refused,
            {},
            notation == Notation::Mac
                ? QStringLiteral(
                      "A macro shortcut always includes Command (\u2318): press it with the letter.")
                : QStringLiteral("A macro shortcut always includes Command (Ctrl here): press it with the "
                                 "letter.")};
    int bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= Shift;
    if (modifiers & Qt::AltModifier)
        bits |= Option;
    if (modifiers & Qt::MetaModifier)
        bits |= Control;
    // Key_A to Key_Z equal the ASCII capitals, so QChar(key) is the capital letter itself.
    return {KeyPress::Kind::Shortcut, MacroShortcut(QChar(key), bits), {}};
}

MacroShortcut::Notation MacroShortcut::nativeNotation()
{
#ifdef Q_OS_MACOS
    return Notation::Mac;
#else
    return Notation::Words;
#endif
}
