#include "platform/QtProcessRunner.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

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
    EXPECT_EQ(result.output, QStringLiteral("outerr") + QDir(dir.path()).canonicalPath());
}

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
        EXPECT_TRUE(result.output.startsWith(QStringLiteral("Unable to start ") + c.program))
            << result.output.toStdString();
    }
}

} // namespace
