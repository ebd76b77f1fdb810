#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// Runs a plister command, as the built tool in its own process or in this process through plister_lib.
class PlisterRun
{
public:
    enum class Mode { Process, InProcess };

    struct Outcome {
        bool ok = false;
        QString output;  // what the tool printed (process) or its error line (in-process)
        int status = -1; // the tool's exit status (process); -1 when it did not exit normally
    };

    // Runs args (the verb first) in the given mode.
    static Outcome run(Mode mode, const QStringList& args);
    // Runs args as the built tool, standard output and error merged.
    static Outcome process(const QStringList& args);
    // The same with arguments passed as raw bytes, which need not be valid UTF-8.
    static Outcome process(const std::vector<std::string>& args);
    // Runs args as the built tool with input on its standard input, waiting at most lockTimeoutMs for a
    // file's lock (the tool's default when negative).
    static Outcome process(const QStringList& args, const QByteArray& input, int lockTimeoutMs = -1);
    // Runs each command as the built tool; a test failure for each that fails or prints anything.
    static void processAll(const QList<QStringList>& commands);
};
