#include "platform/QtProcessRunner.h"

#include <QProcess>

ProcessRunner::Result QtProcessRunner::run(const QString& program, const QStringList& args,
                                           const QString& workingFolder)
{
    Result result;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.setProgram(program);
    process.setArguments(args);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) {
        result.output = QStringLiteral("Unable to start %1: %2").arg(program, process.errorString());
        return result;
    }
    result.started = true;
    process.closeWriteChannel();
    process.waitForFinished(-1);
    result.output = QString::fromUtf8(process.readAll());
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitStatus = process.exitCode();
    return result;
}
