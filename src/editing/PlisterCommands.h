#pragma once

#include <QString>
#include <QStringList>

#include "editing/PlisterTool.h"

// The words exchanged with the plister tool: its --version line, a batch's input and failure, and how a
// command is shown to the user. Running it is PlisterTool's part.
class PlisterCommands
{
public:
    // Exit status with which plister refuses a file that is no longer the one it was told (--if-sha256).
    static constexpr int changedSinceStatus = 3;

    // The feature words of a --version output of Branwick's plister; none for any other output.
    static QStringList versionFeatures(const QString& versionOutput);
    // The standard input of a batch run: each command as a compact JSON array of strings on its line,
    // then, with endLine, the ["end"] line that tells the tool the input is whole.
    static QByteArray batchInput(const QList<QStringList>& commands, bool endLine = false);
    // What a failed batch run printed, as the user is told it: the failing command's index and the
    // output a single run of it prints ("plister: REASON"); other output stays whole, blamed on none.
    static PlisterTool::Outcome batchFailure(const QString& output, int commandCount);
    // How a command is shown to the user: the tool's shell-escaped path and the arguments, files
    // shell-escaped, keys and string values in double quotes, everything else bare.
    static QString displayForm(const QString& toolPath, const QStringList& args);
};
