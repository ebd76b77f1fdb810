#pragma once

#include "platform/ProcessRunner.h"

// The real process runner, on QProcess.
class QtProcessRunner : public ProcessRunner
{
public:
    Result run(const QString& program, const QStringList& args, const QString& workingFolder = {}) override;
};
