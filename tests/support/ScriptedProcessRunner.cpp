/*
 * Intercepts process runs for tests. Each call is recorded in calls and then looked up among the
 * scripted handlers, and a program without a handler is passed on to a real QtProcessRunner. For
 * scripted start() calls, the handler runs at once and its result is held in m_started until
 * finishStarted() delivers it. That lets a test decide when the asynchronous finish happens.
 */
#include "support/ScriptedProcessRunner.h"

#include "platform/QtProcessRunner.h"

#include <QFileInfo>

#include <utility>

ProcessRunner::Result ScriptedProcessRunner::run(const QString& program, const QStringList& args,
                                                 const QString& workingFolder)
{
    // A run has no input, and a runWithInput has no working folder.
    return answer({program, args, workingFolder, {}});
}

ProcessRunner::Result ScriptedProcessRunner::runWithInput(const QString& program, const QStringList& args,
                                                          const QByteArray& input)
{
    return answer({program, args, {}, input});
}

void ScriptedProcessRunner::start(const QString& program, const QStringList& args,
                                  const QString& workingFolder, QObject* context,
                                  std::function<void(const Result&)> finished)
{
    const Call call{program, args, workingFolder, {}};
    calls << call;
    // The scripted result is computed now, at start time, and is delivered later by
    // finishStarted().
    if (const Handler* handler = handlerFor(call))
        m_started.append({context, std::move(finished), (*handler)(call)});
    else
        QtProcessRunner().start(program, args, workingFolder, context, std::move(finished));
}

int ScriptedProcessRunner::finishStarted()
{
    // The list is swapped out first, so runs started by the callbacks wait for the next
    // finishStarted() rather than joining this batch.
    const QList<Started> ending = std::exchange(m_started, {});
    for (const Started& run : ending) {
        // The QPointer becomes null once its context object is destroyed, and such a run is ended
        // without calling its callback. It is still included in the count returned.
        if (run.context)
            run.finished(run.result);
    }
    return int(ending.size());
}

const ScriptedProcessRunner::Handler* ScriptedProcessRunner::handlerFor(const Call& call) const
{
    const QString fileName = QFileInfo(call.program).fileName();
    // The search runs from the back, so a later script() for the same program overrides an earlier
    // one.
    for (auto it = m_handlers.crbegin(); it != m_handlers.crend(); ++it) {
        if (it->first == call.program || it->first == fileName)
            return &it->second;
    }
    return nullptr;
}

ProcessRunner::Result ScriptedProcessRunner::answer(const Call& call)
{
    calls << call;
    if (const Handler* handler = handlerFor(call))
        return (*handler)(call);
    QtProcessRunner real;
    // An empty input is sent through run(), with the recorded working folder, rather than through
    // runWithInput().
    return call.input.isEmpty() ? real.run(call.program, call.args, call.workingFolder)
                                : real.runWithInput(call.program, call.args, call.input);
}

void ScriptedProcessRunner::script(const QString& program, Handler handler)
{
    m_handlers << qMakePair(program, std::move(handler));
}

void ScriptedProcessRunner::script(const QString& program, int exitStatus, const QString& output)
{
    // The exit status and output are captured by value, so the handler does not depend on the
    // caller's variables.
    script(program, [exitStatus, output](const Call&) {
        Result result;
        result.started = true;
        result.exitStatus = exitStatus;
        result.output = output;
        return result;
    });
}

QStringList ScriptedProcessRunner::programs() const
{
    QStringList names;
    for (const Call& call : calls)
        names << call.program;
    return names;
}

// When a program ran several times, only the first run's working folder is returned.
QString ScriptedProcessRunner::workingFolderOf(const QString& program) const
{
    for (const Call& call : calls) {
        if (call.program == program)
            return call.workingFolder;
    }
    return {};
}
