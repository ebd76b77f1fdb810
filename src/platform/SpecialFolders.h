#pragma once

#include <QString>
#include <QStringList>

// The folders Branwick needs from the system. The Mac layout under the home
// folder is used on every platform.
class SpecialFolders
{
public:
    virtual ~SpecialFolders() = default;

    // The user's home folder.
    virtual QString home() const = 0;
    // ~/Library.
    virtual QString library() const { return home() + QStringLiteral("/Library"); }
    // ~/Library/Application Support.
    virtual QString applicationData() const { return library() + QStringLiteral("/Application Support"); }
    // ~/Documents.
    virtual QString documents() const { return home() + QStringLiteral("/Documents"); }
    // The folder for temporary files.
    virtual QString temporary() const = 0;
    // /Applications on the Mac; ~/Applications where the system has no such folder.
    virtual QString applications() const = 0;
    // The folders searched for outside programs named without a folder (PATH).
    virtual QStringList programSearchPath() const = 0;
    // The folder where the system lists its running processes (/proc on Linux); empty on the Mac, whose
    // process list is asked for through its own interface.
    virtual QString processes() const = 0;
};
