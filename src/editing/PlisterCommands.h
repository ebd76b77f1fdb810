#pragma once

#include "platform/FileRef.h"

#include <QString>
#include <QStringList>

// Running the plister tool: one elementary change of a macro file per run, judged by its output
// alone (empty output is success), and the two operations built on it.
class PlisterCommands
{
public:
    // Runs plister with args (no shell), waits for it to end and returns what it printed; non-empty
    // text describing the failure when the tool could not be started or did not end normally.
    static QString runPlister(const QStringList& args);
    // The tool path of a row path: 3,0,2 gives /submenu/3/submenu/0/submenu/2.
    static QString toolPath(const QString& rowPath);
    // How a command is shown to the user: the tool's shell-escaped path and the arguments, files
    // shell-escaped, keys and string values in double quotes, everything else bare.
    static QString displayForm(const QStringList& args);

    // Removes the item at rowPath from file; a failure is shown in a message box.
    static void removeItem(const FileRef& file, const QString& rowPath);
    // Sets the content and then the name of the item at rowPath; failures are shown in message boxes,
    // and a failed content change skips the name.
    static void changeItem(const FileRef& file, const QString& rowPath, const QString& content,
                           const QString& name);
};
