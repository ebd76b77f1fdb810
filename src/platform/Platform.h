#pragma once

class Dialogs;

// The dialogs service: the one system service looked up rather than handed down, since questions and
// notices come from deep inside the window's commands. main installs the real dialogs; tests install
// scripted ones. The folders and the process runner are handed down (AppContext), never looked up.
class Platform
{
public:
    // The installed dialogs; asserts when none is installed.
    static Dialogs& dialogs();

    // Installs dialogs (not owned) in place of the current ones.
    static void install(Dialogs* dialogs);
    // Removes dialogs when they are the ones installed; others stay.
    static void uninstall(Dialogs* dialogs);
};
