#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;

// Runs outside programs: a program, its argument list and a working folder, never through a shell;
// waiting for them to end, or started and told of their end later.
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
    // Starts program with args in workingFolder and returns without waiting. finished receives the
    // result once the program ends, or could not start, unless context is gone by then.
    virtual void start(const QString& program, const QStringList& args, const QString& workingFolder,
                       QObject* context, std::function<void(const Result&)> finished) = 0;
};
