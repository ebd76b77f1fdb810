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
    // Runs one command and answers its output: empty on success.
    using Runner = std::function<QString(const QStringList& args)>;
    // What one batch run answered: empty output on success; otherwise the output as a single run of the
    // failing command would have printed it, and that command's index (-1 when no command is to blame).
    struct BatchOutcome {
        QString output;
        int failedCommand = -1;
        bool ok() const { return output.isEmpty(); }
    };
    // Runs commands in one run; on failure no file is changed.
    using BatchRunner = std::function<BatchOutcome(const QList<QStringList>& commands)>;

    // A tool running each command with run, and whole sequences with batch when it is given.
    explicit PlisterTool(Runner run, BatchRunner batch = {});
    // The installed plister, with its batch mode when it has one.
    static PlisterTool installed();

    // Runs one command; its output, empty on success.
    QString run(const QStringList& args) const { return m_run(args); }
    // True when sequences run as one batch.
    bool hasBatch() const { return static_cast<bool>(m_batch); }
    // Runs commands as one batch; only when hasBatch().
    BatchOutcome runBatch(const QList<QStringList>& commands) const { return m_batch(commands); }

private:
    Runner m_run;
    BatchRunner m_batch;
};
