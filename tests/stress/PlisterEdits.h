#pragma once

#include "StressEdit.h"

#include <QStringList>

// Edits made by running plister directly, as a script would: single runs and batches, each only if the file
// still has the SHA-256 it was read with (or, for a tool without that check, after comparing it just
// before the run).
class PlisterEdits
{
public:
    // The tool at plister, with the features its --version line names.
    explicit PlisterEdits(const QString& plister);

    // One random edit of the worker's items, or a new item at a random place.
    StressEdit any(const StressEditInput& in) const;

private:
    StressEdit single(const StressEditInput& in, const QString& kind, const QStringList& command,
                      const StressTree& expected) const;
    StressEdit batch(const StressEditInput& in, const QString& kind, const QList<QStringList>& commands,
                     const StressTree& expected) const;
    // Runs the tool with args (and input on standard input when given): the outcome and its output.
    StressEdit::Outcome runTool(const QStringList& args, const QByteArray* input, QString* output) const;

    QString m_plister;
    bool m_checksState = false;
    bool m_endLine = false;
};
