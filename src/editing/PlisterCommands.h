#pragma once

#include <QString>
#include <QStringList>

#include "editing/PlisterTool.h"

// Running the plister tool: one elementary change of a macro file per run, judged by its output
// alone (empty output is success), and how a command is shown to the user.
class PlisterCommands
{
public:
    // Exit status with which plister refuses a file that is no longer the one it was told (--if-sha256).
    static constexpr int changedSinceStatus = 3;

    // Runs plister with args (no shell), waits for it to end and returns what it printed; non-empty
    // text describing the failure when the tool could not be started or did not end normally.
    static QString runPlister(const QStringList& args);
    // Runs plister with args as runPlister does; the outcome says whether it refused a changed file.
    static PlisterTool::Outcome runCommand(const QStringList& args);
    // True when the installed plister runs batches, as its --version line says; asked once per run.
    static bool hasBatchMode();
    // True when the installed plister's --version line names feature; asked once per run.
    static bool hasFeature(const QString& feature);
    // The feature words of a --version output of Branwick's plister; none for any other output.
    static QStringList versionFeatures(const QString& versionOutput);
    // Whether a --version output names Branwick's plister with its batch mode.
    static bool versionHasBatch(const QString& versionOutput);
    // Runs commands as one "plister batch -" run, changing the files only when all succeed.
    static PlisterTool::Outcome runBatch(const QList<QStringList>& commands);
    // The standard input of a batch run: each command as a compact JSON array of strings on its line,
    // then, with endLine, the ["end"] line that tells the tool the input is whole.
    static QByteArray batchInput(const QList<QStringList>& commands, bool endLine = false);
    // What a failed batch run printed, as the user is told it: the failing command's index and the
    // output a single run of it prints ("plister: REASON"); other output stays whole, blamed on none.
    static PlisterTool::Outcome batchFailure(const QString& output, int commandCount);
    // How a command is shown to the user: the tool's shell-escaped path and the arguments, files
    // shell-escaped, keys and string values in double quotes, everything else bare.
    static QString displayForm(const QStringList& args);
};
