#include "PlisterRun.h"

#include "PlisterCommand.h"

#include <QProcess>

#include <gtest/gtest.h>

PlisterRun::Outcome PlisterRun::run(Mode mode, const QStringList& args)
{
    if (mode == Mode::Process)
        return process(args);
    std::vector<std::string> list;
    for (const QString& arg : args)
        list.push_back(arg.toStdString());
    const PlisterCommand::Result result = PlisterCommand::run(list);
    return {result.ok, QString::fromStdString(result.error)};
}

PlisterRun::Outcome PlisterRun::process(const QStringList& args)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral(BRANWICK_PLISTER_TOOL), args);
    EXPECT_TRUE(tool.waitForFinished(-1)) << tool.errorString().toStdString();
    const QString output = QString::fromUtf8(tool.readAll());
    return {tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0, output};
}
