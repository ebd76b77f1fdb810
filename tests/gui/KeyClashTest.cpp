#include "WindowHarness.h"

#include "ui/CommandKeys.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QMap>
#include <QShortcut>

#include <gtest/gtest.h>

#include <functional>

namespace
{

using Command = CommandKeys::Command;

QKeySequence keys(QKeyCombination combination)
{
    return QKeySequence(combination);
}

// The bindings of the standard keys the window uses, as Qt's table of standard shortcuts gives them for the
// Mac (Qt's Ctrl is Command, its Meta Control).
QList<QKeySequence> macBindings(QKeySequence::StandardKey key)
{
    switch (key) {
    case QKeySequence::Save:
        return {keys(Qt::CTRL | Qt::Key_S)};
    case QKeySequence::Quit:
        return {keys(Qt::CTRL | Qt::Key_Q)};
    case QKeySequence::Undo:
        return {keys(Qt::CTRL | Qt::Key_Z)};
    case QKeySequence::Redo:
        return {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
    case QKeySequence::Cut:
        return {keys(Qt::CTRL | Qt::Key_X), keys(Qt::META | Qt::Key_K)};
    case QKeySequence::Copy:
        return {keys(Qt::CTRL | Qt::Key_C)};
    case QKeySequence::Paste:
        return {keys(Qt::CTRL | Qt::Key_V), keys(Qt::META | Qt::Key_Y)};
    case QKeySequence::Delete:
        return {QKeySequence(Qt::Key_Delete), keys(Qt::META | Qt::Key_D)};
    case QKeySequence::SelectAll:
        return {keys(Qt::CTRL | Qt::Key_A)};
    case QKeySequence::Find:
        return {keys(Qt::CTRL | Qt::Key_F)};
    default:
        ADD_FAILURE() << "no Mac binding listed for standard key " << int(key);
        return {};
    }
}

// The same for the Linux desktops (KDE, GNOME and plain X11), whose Delete takes Ctrl+D too.
QList<QKeySequence> linuxBindings(QKeySequence::StandardKey key)
{
    switch (key) {
    case QKeySequence::Redo:
        return {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), keys(Qt::CTRL | Qt::Key_Y)};
    case QKeySequence::Cut:
        return {keys(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::Key_F20), keys(Qt::SHIFT | Qt::Key_Delete)};
    case QKeySequence::Copy:
        return {keys(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::Key_F16), keys(Qt::CTRL | Qt::Key_Insert)};
    case QKeySequence::Paste:
        return {keys(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::Key_F18), keys(Qt::SHIFT | Qt::Key_Insert)};
    case QKeySequence::Delete:
        return {QKeySequence(Qt::Key_Delete), keys(Qt::CTRL | Qt::Key_D)};
    default:
        return macBindings(key);
    }
}

struct SystemCase {
    const char* name;
    std::function<CommandKeys()> make;
    QList<QKeySequence> deleteKeys; // what Delete answers to there; empty: not checked
};

void PrintTo(const SystemCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommandKeysOn : public ::testing::TestWithParam<SystemCase>
{
};

INSTANTIATE_TEST_SUITE_P(
    Systems, CommandKeysOn,
    ::testing::Values(SystemCase{"ThisSystem", [] { return CommandKeys::ofThisSystem(); }, {}},
                      SystemCase{"Mac",
                                 [] { return CommandKeys(CommandKeys::System::Mac, macBindings); },
                                 {QKeySequence(Qt::Key_Delete), keys(Qt::META | Qt::Key_D),
                                  keys(Qt::CTRL | Qt::Key_Backspace)}},
                      SystemCase{"Linux",
                                 [] { return CommandKeys(CommandKeys::System::Other, linuxBindings); },
                                 {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two commands on one key run neither ("Ambiguous shortcut overload"): every key belongs to one command, and
// the commands of the trees keep their own keys.
TEST_P(CommandKeysOn, NoKeyServesTwoCommands)
{
    const CommandKeys commandKeys = GetParam().make();
    QMap<QKeySequence, int> owner;
    for (int c = 0; c < CommandKeys::commandCount; ++c) {
        for (const QKeySequence& key : commandKeys.of(Command(c))) {
            EXPECT_FALSE(owner.contains(key))
                << key.toString().toStdString() << " serves commands " << owner.value(key) << " and " << c;
            owner.insert(key, c);
        }
    }
    EXPECT_EQ(commandKeys.of(Command::Duplicate), QList<QKeySequence>{keys(Qt::CTRL | Qt::Key_D)});
    EXPECT_EQ(commandKeys.of(Command::ShowDifferences),
              QList<QKeySequence>{keys(Qt::CTRL | Qt::SHIFT | Qt::Key_D)});
    EXPECT_EQ(commandKeys.of(Command::ClearFind), QList<QKeySequence>{QKeySequence(Qt::Key_Escape)});
    EXPECT_EQ(commandKeys.of(Command::Rename).value(0), QKeySequence(Qt::Key_Return));
    // Every command of the Edit and File menus answers to a key but Quit (Windows has none for it).
    for (Command c : {Command::Save, Command::Undo, Command::Redo, Command::Cut, Command::Copy,
                      Command::Paste, Command::Delete, Command::SelectAll, Command::Find})
        EXPECT_FALSE(commandKeys.of(c).isEmpty()) << int(c);
    if (!GetParam().deleteKeys.isEmpty())
        EXPECT_EQ(commandKeys.of(Command::Delete), GetParam().deleteKeys);
}

// In the window itself: no two of its actions and shortcuts share a key, enabled or not (each can be), and
// every key they answer to is one CommandKeys gave, so that the tables above speak for the window.
TEST(WindowKeyClash, NoTwoActionsOfTheWindowShareAKey)
{
    WindowHarness h;
    const MainWindow& w = *h.window;
    QMap<QKeySequence, QString> owner;
    const auto claim = [&owner](const QKeySequence& key, const QString& name) {
        EXPECT_FALSE(owner.contains(key)) << key.toString().toStdString() << ": "
                                          << owner.value(key).toStdString() << " and " << name.toStdString();
        owner.insert(key, name);
    };
    for (const QAction* action : w.findChildren<QAction*>()) {
        for (const QKeySequence& key : action->shortcuts())
            claim(key, action->objectName());
    }
    for (const QShortcut* shortcut : w.findChildren<QShortcut*>()) {
        for (const QKeySequence& key : shortcut->keys())
            claim(key, shortcut->objectName());
    }
    QList<QKeySequence> given;
    for (int c = 0; c < CommandKeys::commandCount; ++c)
        given << w.keys().of(Command(c));
    for (auto it = owner.cbegin(); it != owner.cend(); ++it)
        EXPECT_TRUE(given.contains(it.key()))
            << it.key().toString().toStdString() << " of " << it.value().toStdString();
    EXPECT_EQ(owner.value(keys(Qt::CTRL | Qt::Key_D)), QStringLiteral("EditDuplicate"));
}

} // namespace
