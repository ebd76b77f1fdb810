#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs outside programs synchronously: a program, its argument list and a
// working folder, never through a shell.
class ProcessRunner
{
public:
    struct Result {
        bool started = false; // false when the program could not be started at all
        int exitStatus = -1;  // the program's exit status; -1 when it did not exit normally
        QString output;       // standard output and standard error, merged, as UTF-8 text
        bool ok() const { return started && exitStatus == 0; }
    };

    virtual ~ProcessRunner() = default;

    // Runs program with args in workingFolder (empty: the current folder) and waits for it to end.
    // A program that cannot be started gives started == false and a clear text in output.
    virtual Result run(const QString& program, const QStringList& args,
                       const QString& workingFolder = {}) = 0;
    // Runs program with args, writing input to its standard input, and waits for it to end.
    virtual Result runWithInput(const QString& program, const QStringList& args, const QByteArray& input) = 0;
};
