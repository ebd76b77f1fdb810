#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The plister that editing operations run: one command per run, and, when the tool has a batch mode,
// many commands in one run that changes the file only when all of them succeed.
class PlisterTool
{
public:
    // What one run answered: empty output on success; otherwise the output as a single run of the failing
    // command would have printed it, that command's index (-1 when no command is to blame), and whether
    // the tool refused because a file was no longer the one the commands were made for.
    struct Outcome {
        QString output;
        int failedCommand = -1;
        bool changedSince = false;
        bool ok() const { return output.isEmpty() && !changedSince; }
    };
    // Runs one command (its arguments, options first).
    using Runner = std::function<Outcome(const QStringList& args)>;
    // Runs commands in one run; on failure no file is changed.
    using BatchRunner = std::function<Outcome(const QList<QStringList>& commands)>;

    // A tool running each command with run, and whole sequences with batch when it is given; checksState
    // says that the tool itself refuses a file that is no longer what it is told (--if-sha256).
    explicit PlisterTool(Runner run, BatchRunner batch = {}, bool checksState = false);
    // The installed plister, with its batch mode and its state check when it has them.
    static PlisterTool installed();

    // Runs one command; its output, empty on success.
    Outcome run(const QStringList& args) const { return m_run(args); }
    // True when sequences run as one batch.
    bool hasBatch() const { return static_cast<bool>(m_batch); }
    // Runs commands as one batch; only when hasBatch().
    Outcome runBatch(const QList<QStringList>& commands) const { return m_batch(commands); }
    // True when the tool checks, under its lock, that a file is still the one it is told.
    bool checksState() const { return m_checksState; }

private:
    Runner m_run;
    BatchRunner m_batch;
    bool m_checksState;
};
