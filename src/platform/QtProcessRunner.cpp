/*
 * Runs programs on QProcess with standard output and error merged and read as UTF-8. run and
 * runWithInput both go through runToEnd, which blocks without a time limit. start makes a heap
 * process and reports through connections whose receiver is context, so its callback runs only
 * while context lives.
 */
#include "platform/QtProcessRunner.h"

#include <QProcess>

ProcessRunner::Result QtProcessRunner::run(const QString& program, const QStringList& args,
                                           const QString& workingFolder)
{
    return runToEnd(program, args, workingFolder, {});
}

ProcessRunner::Result QtProcessRunner::runWithInput(const QString& program, const QStringList& args,
                                                    const QByteArray& input)
{
    return runToEnd(program, args, {}, input);
}

void QtProcessRunner::start(const QString& program, const QStringList& args, const QString& workingFolder,
                            QObject* context, std::function<void(const Result&)> finished)
{
    // No parent: the process is freed by deleteLater when it finishes or fails to start.
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::MergedChannels);
    if (!workingFolder.isEmpty())
        process->setWorkingDirectory(workingFolder);
    // The process object goes when the program ends, whether anyone still listens or not.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    // A failed start emits no finished, so the process is freed here; other errors are left to the
    // finished connection.
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            process->deleteLater();
    });
    // Receiver is context: if context is destroyed first, Qt drops this connection and finished is
    // never called. The process is still alive here, since deleteLater only posts its deletion.
    QObject::connect(process, &QProcess::finished, context,
                     [process, finished](int exitCode, QProcess::ExitStatus status) {
                         Result result;
                         result.started = true;
                         // A crash gives -1, so ok() is false.
                         result.exitStatus = status == QProcess::NormalExit ? exitCode : -1;
                         result.output = QString::fromUtf8(process->readAll());
                         finished(result);
                     });
    QObject::connect(process, &QProcess::errorOccurred, context,
                     [process, program, finished](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         // started stays false and exitStatus stays -1; output carries the reason.
                         Result result;
                         result.output =
                             QStringLiteral("Unable to start %1: %2").arg(program, process->errorString());
                         finished(result);
                     });
    process->start(program, args);
}

ProcessRunner::Result QtProcessRunner::runToEnd(const QString& program, const QStringList& args,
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
    // -1 waits with no time limit; a failed start returns started false with the error text.
    if (!process.waitForStarted(-1)) {
        result.output = QStringLiteral("Unable to start %1: %2").arg(program, process.errorString());
        return result;
    }
    result.started = true;
    // The tool reads its input to the end before it writes anything, so the whole input goes first.
    if (!input.isEmpty()) {
        process.write(input);
        // Waits until every queued byte is written; a false return, such as when the program
        // closed its input, ends the loop.
        while (process.bytesToWrite() > 0 && process.waitForBytesWritten(-1)) {
        }
    }
    // Closing gives the program end of input; a program reading to the end would otherwise never
    // finish and waitForFinished(-1) would never return.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    result.output = QString::fromUtf8(process.readAll());
    // A crash leaves exitStatus at -1.
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitStatus = process.exitCode();
    return result;
}
