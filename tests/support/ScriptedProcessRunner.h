#pragma once

#include "platform/ProcessRunner.h"

#include <QList>

#include <functional>

// Records every program run and answers from a script. Without a script entry
// for a program it runs the real program, so tests can script only what the
// machine lacks (a diff viewer) and use real tools otherwise.
class ScriptedProcessRunner : public ProcessRunner
{
public:
    struct Call {
        QString program;
        QStringList args;
        QString workingFolder;
        QByteArray input; // what was written to its standard input
    };
    using Handler = std::function<Result(const Call&)>;

    Result run(const QString& program, const QStringList& args, const QString& workingFolder = {}) override;
    Result runWithInput(const QString& program, const QStringList& args, const QByteArray& input) override;

    // Answers every run of program (matched by its full path or by its file name) with handler.
    void script(const QString& program, Handler handler);
    // Answers every run of program with a fixed exit status and output.
    void script(const QString& program, int exitStatus, const QString& output = {});

    // The programs run, in order.
    QStringList programs() const;
    // The working folder of the first run of program; empty when it did not run.
    QString workingFolderOf(const QString& program) const;

    QList<Call> calls; // every run, scripted or real, in order

private:
    Result answer(const Call& call);

    QList<QPair<QString, Handler>> m_handlers;
};
