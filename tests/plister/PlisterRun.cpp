/*
 * Runs plister for the tests either in process through PlisterCommand or as the built tool, whose
 * path is the BRANWICK_PLISTER_TOOL macro, and reduces the run to an Outcome of success, printed
 * text and exit status. The three process overloads differ in how arguments reach the tool: a
 * QStringList through QProcess, the same plus standard input and a lock timeout in the
 * environment, or raw byte strings through posix_spawn and a pipe. Each waits without a time limit
 * and reports a failure to start or finish as a gtest failure rather than returning early.
 */
#include "PlisterRun.h"

#include "PlisterCommand.h"

#include <QProcess>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// posix_spawn takes the environment explicitly; passing environ gives the tool this process's
// environment.
extern char** environ;

#include <gtest/gtest.h>

PlisterRun::Outcome PlisterRun::run(Mode mode, const QStringList& args)
{
    if (mode == Mode::Process)
        return process(args);
    std::vector<std::string> list;
    for (const QString& arg : args)
        list.push_back(arg.toStdString());
    const PlisterCommand::Result result = PlisterCommand::run(list);
    // The in-process status is derived from the result: 0 when ok, 3 when stale, otherwise 1;
    // output holds only the error text.
    return {result.ok, QString::fromStdString(result.error), result.ok ? 0 : result.stale ? 3 : 1};
}

PlisterRun::Outcome PlisterRun::process(const QStringList& args)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral(BRANWICK_PLISTER_TOOL), args);
    // A timeout of -1 waits without limit, so a tool that hangs holds up the test.
    EXPECT_TRUE(tool.waitForFinished(-1)) << tool.errorString().toStdString();
    const QString output = QString::fromUtf8(tool.readAll());
    const bool exited = tool.exitStatus() == QProcess::NormalExit;
    // A crash gives ok false and status -1 instead of the exit code.
    return {exited && tool.exitCode() == 0, output, exited ? tool.exitCode() : -1};
}

PlisterRun::Outcome PlisterRun::process(const QStringList& args, const QByteArray& input, int lockTimeoutMs)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    // A negative timeout leaves the environment untouched, so the tool uses its own default.
    if (lockTimeoutMs >= 0) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("BRANWICK_LOCK_TIMEOUT_MS"), QString::number(lockTimeoutMs));
        tool.setProcessEnvironment(environment);
    }
    tool.start(QStringLiteral(BRANWICK_PLISTER_TOOL), args);
    // Closing the write channel after the input lets a tool reading standard input see its end;
    // empty input just closes it.
    tool.write(input);
    tool.closeWriteChannel();
    EXPECT_TRUE(tool.waitForFinished(-1)) << tool.errorString().toStdString();
    const QString output = QString::fromUtf8(tool.readAll());
    const bool exited = tool.exitStatus() == QProcess::NormalExit;
    return {exited && tool.exitCode() == 0, output, exited ? tool.exitCode() : -1};
}

PlisterRun::Outcome PlisterRun::process(const std::vector<std::string>& args)
{
    // QProcess passes arguments through QString, which cannot hold bytes that are not UTF-8.
    std::vector<char*> argv{const_cast<char*>(BRANWICK_PLISTER_TOOL)};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    // posix_spawn needs a null-terminated argv; argv[0] is both the program spawned and the name
    // it sees.
    argv.push_back(nullptr);
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both standard output and error go to the pipe's write end, as with QProcess's merged
    // channels.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    // The child closes its copy of the read end so it holds only the write end.
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    EXPECT_EQ(error, 0);
    QByteArray output;
    char buffer[4096];
    // read returns 0 only once every write end is closed; the parent closed its own before, so the
    // loop ends when the child and its descendants have closed theirs.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, n);
    ::close(pipeEnds[0]);
    int status = 0;
    // Waits only when the spawn succeeded; otherwise pid names no child.
    if (error == 0)
        ::waitpid(pid, &status, 0);
    const bool exited = error == 0 && WIFEXITED(status);
    return {exited && WEXITSTATUS(status) == 0, QString::fromUtf8(output), exited ? WEXITSTATUS(status) : -1};
}

void PlisterRun::processAll(const QList<QStringList>& commands)
{
    // Every command runs even after one fails, each failure reported with the command's words.
    for (const QStringList& command : commands) {
        const Outcome outcome = process(command);
        EXPECT_TRUE(outcome.ok) << command.join(QLatin1Char(' ')).toStdString();
        // Success also requires silence: any printed text is a failure.
        EXPECT_EQ(outcome.output, QString()) << command.join(QLatin1Char(' ')).toStdString();
    }
}
