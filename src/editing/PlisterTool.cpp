/*
 * Runs the plister executable through a ProcessRunner and turns each ProcessRunner::Result into an
 * Outcome. A run carries either a single command or a list of commands sent as one "batch -" run
 * on standard input. outputOf makes sure every failure carries text, which is why Outcome::ok()
 * can rely on empty output, and refusedChanged flags exit status changedSinceStatus. The feature
 * words come from --version and are cached in an optional shared between copies; runBatch checks
 * them to decide whether to send the end line.
 */
#include "editing/PlisterTool.h"

#include "editing/PlisterCommands.h"
#include "platform/ProcessRunner.h"

namespace
{

// What a run of plister printed, or why it failed when it printed nothing: empty only for a success.
QString outputOf(const ProcessRunner::Result& result, const QString& path)
{
    // A run that never started reports the runner's own output if there is any, or else a message
    // naming the path.
    if (!result.started) {
        return result.output.isEmpty() ? QStringLiteral("Unable to start plister at \"%1\"").arg(path)
                                       : result.output;
    }
    // A tool that crashed or failed without a word must not pass for a success.
    if (result.output.isEmpty() && result.exitStatus != 0) {
        return result.exitStatus < 0 ? QStringLiteral("plister did not end normally")
                                     : QStringLiteral("plister ended with status %1").arg(result.exitStatus);
    }
    return result.output;
}

bool refusedChanged(const ProcessRunner::Result& result)
{
    return result.started && result.exitStatus == PlisterCommands::changedSinceStatus;
}

} // namespace

PlisterTool::PlisterTool(const QString& path, ProcessRunner& runner) : m_path(path), m_runner(&runner) {}

// The optional is filled here, so hasFeature never has to run --version.
PlisterTool::PlisterTool(const QString& path, ProcessRunner& runner, const QStringList& features)
    : m_path(path), m_runner(&runner), m_features(std::make_shared<std::optional<QStringList>>(features))
{
}

PlisterTool::Outcome PlisterTool::run(const QStringList& args) const
{
    if (!isInstalled())
        return {outputOf({}, m_path), -1, false};
    const ProcessRunner::Result result = m_runner->run(m_path, args);
    // A single command is never blamed by index, so failedCommand stays -1.
    return {outputOf(result, m_path), -1, refusedChanged(result)};
}

PlisterTool::Outcome PlisterTool::runBatch(const QList<QStringList>& commands) const
{
    if (!isInstalled())
        return {outputOf({}, m_path), -1, false};
    const ProcessRunner::Result result =
        m_runner->runWithInput(m_path, {QStringLiteral("batch"), QStringLiteral("-")},
                               PlisterCommands::batchInput(commands, hasFeature(QStringLiteral("end"))));
    const QString output = outputOf(result, m_path);
    // An empty output can only come from a run that started and ended with status zero or said
    // nothing about failing.
    if (output.isEmpty())
        return {};
    Outcome outcome = PlisterCommands::batchFailure(output, static_cast<int>(commands.size()));
    // batchFailure always leaves changedSince false, so the exit status decides it here.
    outcome.changedSince = refusedChanged(result);
    return outcome;
}

bool PlisterTool::hasFeature(const QString& feature) const
{
    // An empty optional means the tool has not been asked yet. Any answer is stored, even an empty
    // list from a failed or missing tool, so no copy ever asks again.
    if (!*m_features) {
        const ProcessRunner::Result result =
            isInstalled() ? m_runner->run(m_path, {QStringLiteral("--version")}) : ProcessRunner::Result();
        *m_features = result.ok() ? PlisterCommands::versionFeatures(result.output) : QStringList();
    }
    return (*m_features)->contains(feature);
}
