#pragma once

#include <QKeySequence>
#include <QList>

#include <array>
#include <functional>

// The keys of the window's commands on one system. Standard commands take the system's own bindings of
// their standard key, less any sequence a command of ours already answers to: on Linux Delete's bindings
// hold Ctrl+D, which is Duplicate's, and a key two commands claim runs neither. Qt's Ctrl is the Mac's
// Command key and Qt's Meta the Mac's Control key.
class CommandKeys
{
public:
    enum class Command {
        Save,
        Quit,
        Undo,
        Redo,
        Cut,
        Copy,
        Paste,
        Delete,
        Duplicate,
        MoveUp,
        MoveDown,
        Rename,
        SelectAll,
        Find,
        ClearFind,
        ShowDifferences,
    };
    static constexpr int commandCount = int(Command::ShowDifferences) + 1;

    enum class System { Mac, Other };
    // The bindings of a standard key on a system, most wanted first.
    using Bindings = std::function<QList<QKeySequence>(QKeySequence::StandardKey)>;

    // The keys on system, whose standard keys are bound as bindings says.
    CommandKeys(System system, const Bindings& bindings);
    // The keys on the system the program runs on, from its own bindings.
    static CommandKeys ofThisSystem();

    // The keys command answers to, the one the menu shows first; empty for none.
    const QList<QKeySequence>& of(Command command) const { return m_keys.at(int(command)); }

private:
    std::array<QList<QKeySequence>, commandCount> m_keys;
};
