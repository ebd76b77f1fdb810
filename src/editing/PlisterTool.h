#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class ProcessRunner;

// The installed plister that editing operations run: its path and the runner that starts it. One command per
// run, and, when the tool has a batch mode, many commands in one run that changes the file only when all of
// them succeed. Copies share what the tool was asked about itself.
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

    // No plister: isInstalled() is false, and a run fails saying the tool could not be started.
    PlisterTool() = default;
    // The plister at path, started by runner (which outlives the tool and its copies); its features are asked
    // of it (--version) at first need, once.
    PlisterTool(const QString& path, ProcessRunner& runner);
    // The plister at path with the feature words of its --version line given: it is never asked.
    PlisterTool(const QString& path, ProcessRunner& runner, const QStringList& features);

    // True when there is a plister to run.
    bool isInstalled() const { return m_runner != nullptr && !m_path.isEmpty(); }
    // The tool's path; empty when none is installed.
    const QString& path() const { return m_path; }

    // Runs one command (its arguments, options first) and waits for it to end.
    Outcome run(const QStringList& args) const;
    // True when sequences run as one batch.
    bool hasBatch() const { return hasFeature(QStringLiteral("batch")); }
    // Runs commands as one "plister batch -" run, changing the files only when all succeed; only when
    // hasBatch().
    Outcome runBatch(const QList<QStringList>& commands) const;
    // True when the tool checks, under its lock, that a file is still the one it is told (--if-sha256).
    bool checksState() const { return hasFeature(QStringLiteral("if-sha256")); }
    // True when the tool's --version line names feature.
    bool hasFeature(const QString& feature) const;

private:
    QString m_path;
    ProcessRunner* m_runner = nullptr;
    std::shared_ptr<std::optional<QStringList>> m_features = std::make_shared<std::optional<QStringList>>();
};
