#pragma once

#include <QKeyCombination>
#include <QString>

// A macro's keyboard shortcut as TeXShop keeps it in an item's "key" value: one letter, Command always
// implied, then any of "+ShiftKey", "+OptionKey" and "+ControlKey" (e.g. "E+ShiftKey" is Command-Shift-E).
// The letter is kept as a capital, as TeXShop's own files write it.
class MacroShortcut
{
public:
    // The modifiers besides Command, as bits.
    enum Modifier { Shift = 1, Option = 2, Control = 4 };
    // How a shortcut is shown: the Mac's menu symbols ("⌃⌥⇧⌘E"), or the key names Qt uses elsewhere, with
    // Ctrl standing for Command and Meta for Control as Qt maps them ("Meta+Ctrl+Alt+Shift+E").
    enum class Notation { Mac, Words };

    // What reading a stored text gave, and what a key press in an editor gives (defined below).
    struct Parsed;
    struct KeyPress;

    // No shortcut.
    MacroShortcut() = default;
    // The shortcut Command + letter + modifiers (Modifier bits); a letter outside A to Z gives no shortcut.
    MacroShortcut(QChar letter, int modifiers);

    // True when there is no shortcut.
    bool isEmpty() const { return m_letter.isNull(); }
    // The Modifier bits besides Command.
    int modifiers() const { return m_modifiers; }

    // Reads a stored "key" text; an empty or blank text is no shortcut; surrounding blanks are ignored.
    static Parsed parse(const QString& stored);
    // The text TeXShop stores: the letter then "+ShiftKey", "+OptionKey", "+ControlKey" in that order; empty
    // for no shortcut.
    QString toStored() const;
    // The shortcut as the Macros menu shows it, in notation; empty for no shortcut.
    QString toText(Notation notation) const;
    // The text a Shortcut column shows for a stored text: its rendering when understood, the trimmed text
    // itself when not, empty when blank.
    static QString display(const QString& stored, Notation notation);
    // True when two stored texts mean the same shortcut (both blank counts as the same).
    static bool sameStored(const QString& a, const QString& b);

    // The shortcut for a key combination pressed in an editor (Qt's Ctrl is Command, Meta is Control, Alt is
    // Option), or Cleared for Backspace or Delete alone, Waiting for modifiers alone, Refused with the
    // reason (worded in notation) for what TeXShop cannot store.
    static KeyPress fromKeyPress(QKeyCombination pressed, Notation notation);

    // The notation of the platform the program runs on.
    static Notation nativeNotation();

    // Shortcuts are equal when they name the same keys.
    bool operator==(const MacroShortcut& other) const
    {
        return m_letter == other.m_letter && m_modifiers == other.m_modifiers;
    }
    bool operator!=(const MacroShortcut& other) const { return !(*this == other); }

private:
    QChar m_letter;
    int m_modifiers = 0;
};

// What reading a stored text gave: the shortcut, or why TeXShop would not understand the text.
struct MacroShortcut::Parsed {
    MacroShortcut shortcut;
    QString problem; // empty when the text was understood
    explicit operator bool() const { return problem.isEmpty(); }
};

// What a key press in a shortcut editor gives.
struct MacroShortcut::KeyPress {
    enum class Kind { Shortcut, Cleared, Waiting, Refused };
    Kind kind = Kind::Waiting;
    MacroShortcut shortcut; // for Shortcut
    QString reason;         // for Refused
};
