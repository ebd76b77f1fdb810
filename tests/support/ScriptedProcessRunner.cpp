#include "support/ScriptedProcessRunner.h"

#include "platform/QtProcessRunner.h"

#include <QFileInfo>

ProcessRunner::Result ScriptedProcessRunner::run(const QString& program, const QStringList& args,
                                                 const QString& workingFolder)
{
    return answer({program, args, workingFolder, {}});
}

ProcessRunner::Result ScriptedProcessRunner::runWithInput(const QString& program, const QStringList& args,
                                                          const QByteArray& input)
{
    return answer({program, args, {}, input});
}

ProcessRunner::Result ScriptedProcessRunner::answer(const Call& call)
{
    calls << call;
    const QString fileName = QFileInfo(call.program).fileName();
    for (auto it = m_handlers.crbegin(); it != m_handlers.crend(); ++it) {
        if (it->first == call.program || it->first == fileName)
            return it->second(call);
    }
    QtProcessRunner real;
    return call.input.isEmpty() ? real.run(call.program, call.args, call.workingFolder)
                                : real.runWithInput(call.program, call.args, call.input);
}

void ScriptedProcessRunner::script(const QString& program, Handler handler)
{
    m_handlers << qMakePair(program, std::move(handler));
}

void ScriptedProcessRunner::script(const QString& program, int exitStatus, const QString& output)
{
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

QString ScriptedProcessRunner::workingFolderOf(const QString& program) const
{
    for (const Call& call : calls) {
        if (call.program == program)
            return call.workingFolder;
    }
    return {};
}
