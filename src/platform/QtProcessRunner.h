/*
 * Both blocking calls share runToEnd, which differs only in working folder and input: run sends no
 * input, runWithInput sends input in the current folder. start returns at once and reports through
 * finished.
 */
#pragma once

#include "platform/ProcessRunner.h"

// The real process runner, on QProcess.
class QtProcessRunner : public ProcessRunner
{
public:
    Result run(const QString& program, const QStringList& args, const QString& workingFolder = {}) override;
    Result runWithInput(const QString& program, const QStringList& args, const QByteArray& input) override;
    void start(const QString& program, const QStringList& args, const QString& workingFolder,
               QObject* context, std::function<void(const Result&)> finished) override;

private:
    static Result runToEnd(const QString& program, const QStringList& args, const QString& workingFolder,
                           const QByteArray& input);
};
