#include "editing/EditOperations.h"

#include "editing/FileChange.h"
#include "editing/PlisterCommands.h"

#include <QList>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{

QString failure(const QString& what, const QString& rowPath, const QString& output)
{
    return QStringLiteral("Error trying to ") + what + QLatin1Char(' ') + rowPath + QStringLiteral("\n") +
           QStringLiteral("Plister returned ") + output;
}

// The message for command number index of a sequence that printed output.
using FailureText = std::function<QString(int index, const QString& output)>;

// Runs commands on file as one change: when one fails, the file is put back byte for byte and the
// message, the failing command's, says so. With a batch mode the whole sequence is one run of the tool.
EditResult runAsOneChange(const FileRef& file, const QList<QStringList>& commands, const PlisterTool& tool,
                          const FailureText& failureText)
{
    std::vector<FileChange::Step> steps;
    if (tool.hasBatch()) {
        steps.push_back([&] {
            const PlisterTool::BatchOutcome outcome = tool.runBatch(commands);
            if (outcome.ok())
                return FileChange::Result::success();
            // A failure no command is to blame for (the write) is the first command's, as it would be
            // when run alone.
            return FileChange::Result::failure(
                failureText(std::max(outcome.failedCommand, 0), outcome.output));
        });
    } else {
        for (int i = 0; i < commands.size(); ++i) {
            steps.push_back([&, i] {
                const QString output = tool.run(commands[i]);
                return output.isEmpty() ? FileChange::Result::success()
                                        : FileChange::Result::failure(failureText(i, output));
            });
        }
    }
    FileChange change;
    const FileChange::Result done = change.runAll(file.path(), steps);
    EditResult result;
    if (!done)
        result.errors << done.message;
    return result;
}

// The message of a failed command shown by its display form.
FailureText commandFailure(const QString& lead, const QList<QStringList>& commands)
{
    return [lead, commands](int index, const QString& output) {
        return lead + PlisterCommands::displayForm(commands.value(index)) + QLatin1Char('\n') + output;
    };
}

} // namespace

EditResult EditOperations::deleteItems(const FileRef& file, const QStringList& rowPaths,
                                       const PlisterTool& tool)
{
    EditResult result;
    QList<QStringList> commands;
    for (auto it = rowPaths.crbegin(); it != rowPaths.crend(); ++it)
        commands.append({QStringLiteral("remove"), file.path(), TreeRow::toolPath(*it)});
    // One batch when every row can go. A failed batch changed nothing; one run per row then removes every
    // row it can and reports each one it cannot.
    if (tool.hasBatch() && tool.runBatch(commands).ok()) {
        for (const QStringList& args : std::as_const(commands))
            result.changedPaths << args.last();
        return result;
    }
    for (int i = 0; i < commands.size(); ++i) {
        const QString output = tool.run(commands[i]);
        if (output.isEmpty())
            result.changedPaths << commands[i].last();
        else
            result.errors << failure(QStringLiteral("remove"), rowPaths[rowPaths.size() - 1 - i], output);
    }
    return result;
}

EditResult EditOperations::saveItem(const FileRef& file, const QString& rowPath, const QString& content,
                                    const QString& name, const PlisterTool& tool)
{
    const QString item = TreeRow::toolPath(rowPath);
    const QString set = QStringLiteral("set");
    const QString string = QStringLiteral("string");
    const QList<QStringList> commands = {
        {set, string, content, file.path(), item + QStringLiteral("/content")},
        {set, string, name, file.path(), item + QStringLiteral("/name")}};
    EditResult result = runAsOneChange(file, commands, tool, [&rowPath](int index, const QString& output) {
        return failure(index == 0 ? QStringLiteral("change content of") : QStringLiteral("change name of"),
                       rowPath, output);
    });
    if (result.ok())
        result.changedPaths << item;
    return result;
}

EditResult EditOperations::createItem(const FileRef& file, NewKind kind, const QString& name,
                                      const std::optional<TreeRow>& anchor, int lastTopIndex,
                                      const PlisterTool& tool)
{
    const QString path = file.path();
    const QString insert = QStringLiteral("insert");
    QStringList container;
    QString item; // the tool path of the new dict
    if (!anchor) {
        container = {insert, QString(), QStringLiteral("dict"), path, QStringLiteral("/submenu")};
        item = QStringLiteral("/submenu/") + QString::number(lastTopIndex + 1);
    } else if (anchor->isFolder) {
        const QString c = TreeRow::toolPath(anchor->path) + QStringLiteral("/submenu");
        container = {insert, QStringLiteral("0"), QStringLiteral("dict"), path, c};
        item = c + QStringLiteral("/0");
    } else {
        const int comma = anchor->path.lastIndexOf(QLatin1Char(','));
        const QString k = QString::number(anchor->path.mid(comma + 1).toInt() + 1);
        const QString c = comma < 0
                              ? QStringLiteral("/submenu")
                              : TreeRow::toolPath(anchor->path.left(comma)) + QStringLiteral("/submenu");
        container = {insert, k, QStringLiteral("dict"), path, c};
        item = c + QLatin1Char('/') + k;
    }

    const QString string = QStringLiteral("string");
    QList<QStringList> commands = {container};
    switch (kind) {
    case NewKind::Item:
        commands << QStringList{insert, QStringLiteral("content"), string, QString(), path, item}
                 << QStringList{insert, QStringLiteral("name"), string, name, path, item};
        break;
    case NewKind::Submenu:
        commands << QStringList{insert, QStringLiteral("name"), string, name, path, item}
                 << QStringList{insert, QStringLiteral("submenu"), QStringLiteral("array"), path, item};
        break;
    case NewKind::Separator:
        commands << QStringList{insert, QStringLiteral("name"), string, QStringLiteral("Separator"), path,
                                item};
        break;
    }
    EditResult result =
        runAsOneChange(file, commands, tool, commandFailure(QStringLiteral("Error executing: "), commands));
    if (result.ok())
        result.changedPaths << item;
    return result;
}

EditResult EditOperations::rearrange(const FileRef& file, const QList<QStringList>& commands,
                                     const PlisterTool& tool)
{
    return runAsOneChange(file, commands, tool, commandFailure(QStringLiteral("Error with cmd: "), commands));
}
