#pragma once

#include "platform/ProcessRunner.h"

#include <QList>
#include <QObject>
#include <QPointer>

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
    // A scripted program is answered at once but ends only at finishStarted(); others run for real.
    void start(const QString& program, const QStringList& args, const QString& workingFolder,
               QObject* context, std::function<void(const Result&)> finished) override;
    // Ends every scripted program started and not yet ended, first started first, telling their
    // listeners; the number ended.
    int finishStarted();
    // How many scripted programs were started and have not ended.
    int startedRunning() const { return int(m_started.size()); }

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

    struct Started {
        QPointer<QObject> context;
        std::function<void(const Result&)> finished;
        Result result;
    };

    // The handler scripted for call's program; nullptr when none.
    const Handler* handlerFor(const Call& call) const;

    QList<QPair<QString, Handler>> m_handlers;
    QList<Started> m_started;
};
