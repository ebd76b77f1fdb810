#include "platform/QtProcessRunner.h"

#include <QProcess>

ProcessRunner::Result QtProcessRunner::run(const QString& program, const QStringList& args,
                                           const QString& workingFolder)
{
    return start(program, args, workingFolder, {});
}

ProcessRunner::Result QtProcessRunner::runWithInput(const QString& program, const QStringList& args,
                                                    const QByteArray& input)
{
    return start(program, args, {}, input);
}

ProcessRunner::Result QtProcessRunner::start(const QString& program, const QStringList& args,
                                             const QString& workingFolder, const QByteArray& input)
{
    Result result;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.setProgram(program);
    process.setArguments(args);
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(-1)) {
        result.output = QStringLiteral("Unable to start %1: %2").arg(program, process.errorString());
        return result;
    }
    result.started = true;
    // The tool reads its input to the end before it writes anything, so the whole input goes first.
    if (!input.isEmpty()) {
        process.write(input);
        while (process.bytesToWrite() > 0 && process.waitForBytesWritten(-1)) {
        }
    }
    process.closeWriteChannel();
    process.waitForFinished(-1);
    result.output = QString::fromUtf8(process.readAll());
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitStatus = process.exitCode();
    return result;
}
