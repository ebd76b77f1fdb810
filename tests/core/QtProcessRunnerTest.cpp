/*
 * Checks QtProcessRunner against real /bin/sh runs. run() returns a Result with started,
 * exitStatus, ok() and the output. start() returns without waiting for the program and later hands
 * the same kind of Result to a callback tied to a context QObject. Arguments must reach the
 * program as separate words with no shell processing. A program killed by a signal reports exit
 * status -1, and one that cannot start reports started false with a message beginning "Unable to
 * start". The asynchronous tests pump the event loop through waitFor until the callback has run.
 */
#include "platform/QtProcessRunner.h"

#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace
{

// sh -c prints each argument followed by |, with "sh" filling $0; any splitting or expansion would
// change the output. For example, "two words" split in two would print two|words| rather than two
// words|. The empty string must still arrive, giving ||, and -n must arrive as a plain argument.
TEST(QtProcessRunner, ArgumentsArriveVerbatimAsSeparateWords)
{
    const QStringList args = {QStringLiteral("two words"),
                              QStringLiteral("'single' \"double\""),
                              QStringLiteral("$HOME `id` $(id) *"),
                              QStringLiteral("line\nbreak"),
                              QStringLiteral("back\\slash"),
                              QString(),
                              QStringLiteral("Größe 😀"),
                              QStringLiteral("-n")};
    QtProcessRunner runner;
    const ProcessRunner::Result result = runner.run(
        QStringLiteral("/bin/sh"),
        QStringList{QStringLiteral("-c"), QStringLiteral("printf '%s|' \"$@\""), QStringLiteral("sh")} +
            args);
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.output, args.join(QLatin1Char('|')) + QLatin1Char('|'));
}

// Exit status 3 makes ok() false; stderr's err follows stdout's out in one string, and pwd -P
// shows the folder the program ran in.
TEST(QtProcessRunner, MergesOutputsAndReportsExitStatusAndFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QtProcessRunner runner;
    const ProcessRunner::Result result = runner.run(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("printf out; printf err >&2; printf \"$(pwd -P)\"; exit 3")},
        dir.path());
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_FALSE(result.ok());
    // canonicalPath is used because pwd -P resolves symbolic links in the temporary path.
    EXPECT_EQ(result.output, QStringLiteral("outerr") + QDir(dir.path()).canonicalPath());
}

// The shell kills itself with signal 9, so it started but never exited normally.
TEST(QtProcessRunner, KilledProgramHasNoExitStatus)
{
    QtProcessRunner runner;
    const ProcessRunner::Result result =
        runner.run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("kill -9 $$")});
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitStatus, -1);
    EXPECT_FALSE(result.ok());
}

TEST(QtProcessRunner, ProgramThatCannotStartSaysSo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        QString program;
        QString folder;
    };
    // A missing program, a folder given as the program, and a real program in a missing working
    // folder.
    const Case cases[] = {
        {dir.path() + QStringLiteral("/no-such-program"), QString()},
        {dir.path(), QString()},
        {QStringLiteral("/bin/sh"), dir.path() + QStringLiteral("/no-such-folder")},
    };
    QtProcessRunner runner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.toStdString() + " in " + c.folder.toStdString());
        const ProcessRunner::Result result =
            runner.run(c.program, {QStringLiteral("-c"), QStringLiteral("true")}, c.folder);
        EXPECT_FALSE(result.started);
        EXPECT_FALSE(result.ok());
        // The message begins with the program path exactly as it was asked for.
        EXPECT_TRUE(result.output.startsWith(QStringLiteral("Unable to start ") + c.program))
            << result.output.toStdString();
    }
}

// Runs the event loop until done or ten seconds have passed.
void waitFor(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(10000);
    // Each round waits at most 50 ms for events; the caller checks done() itself, because running
    // out of time is not reported.
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

TEST(QtProcessRunner, AStartedProgramRunsOnAndItsEndIsToldLater)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The script tests for gate relative to its working folder, so it only ends if start() really
    // used dir as that folder.
    const QString gate = dir.filePath(QStringLiteral("gate"));
    QObject context;
    std::optional<ProcessRunner::Result> told;
    QtProcessRunner runner;
    // The program waits until the test lets it end: start() must return before.
    runner.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("while [ ! -e gate ]; do sleep 0.02; done; printf \"$(pwd -P)\"; exit 4")},
                 dir.path(), &context, [&told](const ProcessRunner::Result& result) { told = result; });
    // Nothing has been reported yet: start() returned while the program was still waiting.
    EXPECT_FALSE(told.has_value());
    ASSERT_TRUE(QFile(gate).open(QIODevice::WriteOnly));

    waitFor([&told] { return told.has_value(); });

    ASSERT_TRUE(told.has_value());
    EXPECT_TRUE(told->started);
    EXPECT_EQ(told->exitStatus, 4);
    // The exit status 4 and the working folder's real path arrive through the callback.
    EXPECT_EQ(told->output, QDir(dir.path()).canonicalPath());
}

// A failure to start is also reported through the callback, with started false.
TEST(QtProcessRunner, AStartedProgramThatCannotStartIsToldSo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QObject context;
    std::optional<ProcessRunner::Result> told;
    QtProcessRunner runner;
    runner.start(dir.filePath(QStringLiteral("no-such-program")), {}, {}, &context,
                 [&told](const ProcessRunner::Result& result) { told = result; });
    waitFor([&told] { return told.has_value(); });
    ASSERT_TRUE(told.has_value());
    EXPECT_FALSE(told->started);
    EXPECT_TRUE(told->output.startsWith(QStringLiteral("Unable to start "))) << told->output.toStdString();
}

// Destroying the context right after start() must keep the callback from running, even though the
// program itself runs to its end.
TEST(QtProcessRunner, NobodyIsToldOnceTheContextIsGone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ended = dir.filePath(QStringLiteral("ended"));
    auto context = std::make_unique<QObject>();
    bool told = false;
    QtProcessRunner runner;
    runner.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 0.2; touch ended")},
                 dir.path(), context.get(), [&told](const ProcessRunner::Result&) { told = true; });
    context.reset();

    // The file appearing shows that the program has finished.
    waitFor([&ended] { return QFile::exists(ended); });
    ASSERT_TRUE(QFile::exists(ended));
    // The end itself arrives a moment after the file.
    const QDeadlineTimer settle(300);
    while (!settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(told);
}

} // namespace
