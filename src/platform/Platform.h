#pragma once

class SpecialFolders;
class ProcessRunner;
class Dialogs;

// The one way from Branwick to the operating system's services. main installs
// the real services; tests install doubles.
class Platform
{
public:
    static SpecialFolders& folders();
    static ProcessRunner& runner();
    static Dialogs& dialogs();

    // Installs the services (not owned); a null pointer keeps the current one.
    static void install(SpecialFolders* folders, ProcessRunner* runner, Dialogs* dialogs);
};
