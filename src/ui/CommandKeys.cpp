#include "ui/CommandKeys.h"

#include <optional>

namespace
{

using Command = CommandKeys::Command;

// The standard key a command takes its keys from, and whether it takes all its bindings or the first alone.
struct Standard {
    QKeySequence::StandardKey key;
    bool all;
};

std::optional<Standard> standardOf(Command command)
{
    switch (command) {
    case Command::Save:
        return Standard{QKeySequence::Save, false};
    case Command::Quit:
        return Standard{QKeySequence::Quit, false};
    case Command::Undo:
        return Standard{QKeySequence::Undo, false};
    case Command::Redo:
        return Standard{QKeySequence::Redo, true};
    case Command::Cut:
        return Standard{QKeySequence::Cut, false};
    case Command::Copy:
        return Standard{QKeySequence::Copy, false};
    case Command::Paste:
        return Standard{QKeySequence::Paste, false};
    case Command::Delete:
        return Standard{QKeySequence::Delete, true};
    case Command::SelectAll:
        return Standard{QKeySequence::SelectAll, false};
    case Command::Find:
        return Standard{QKeySequence::Find, false};
    default:
        return std::nullopt;
    }
}

// The keys of our own choosing, which no standard binding may take from a command.
QList<QKeySequence> ownKeys(Command command, CommandKeys::System system)
{
    const bool mac = system == CommandKeys::System::Mac;
    switch (command) {
    case Command::Delete:
        // Mac keyboards label Backspace delete; the Finder moves items away with Command-delete.
        return {mac ? QKeySequence(Qt::CTRL | Qt::Key_Backspace) : QKeySequence(Qt::Key_Backspace)};
    case Command::Duplicate:
        return {QKeySequence(Qt::CTRL | Qt::Key_D)};
    case Command::MoveUp:
        return {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Up)};
    case Command::MoveDown:
        return {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Down)};
    case Command::Rename:
        // As in the Finder; the keypad's Enter too.
        return {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)};
    case Command::ClearFind:
        return {QKeySequence(Qt::Key_Escape)};
    case Command::ShowDifferences:
        return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)};
    default:
        return {};
    }
}

} // namespace

CommandKeys::CommandKeys(System system, const Bindings& bindings)
{
    QList<QKeySequence> taken;
    for (int i = 0; i < commandCount; ++i) {
        m_keys[i] = ownKeys(Command(i), system);
        taken << m_keys[i];
    }
    for (int i = 0; i < commandCount; ++i) {
        const std::optional<Standard> standard = standardOf(Command(i));
        if (!standard)
            continue;
        QList<QKeySequence> keys = bindings(standard->key);
        if (!standard->all && keys.size() > 1)
            keys.resize(1);
        QList<QKeySequence> free;
        for (const QKeySequence& key : keys) {
            if (!key.isEmpty() && !taken.contains(key))
                free << key;
        }
        taken << free;
        // The standard key first, so that the menu shows it.
        m_keys[i] = free + m_keys[i];
    }
}

CommandKeys CommandKeys::ofThisSystem()
{
#ifdef Q_OS_MACOS
    const System system = System::Mac;
#else
    const System system = System::Other;
#endif
    return CommandKeys(system, [](QKeySequence::StandardKey key) { return QKeySequence::keyBindings(key); });
}
