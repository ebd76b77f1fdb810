#include "editing/EditOperations.h"

#include "editing/FileChange.h"
#include "editing/PlisterCommands.h"

#include <QDir>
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

// The message for command number index of a sequence that printed output; index -1 when no command is to
// blame (the tool could not write the file, or died).
using FailureText = std::function<QString(int index, const QString& output)>;

QString shownPath(const FileRef& file)
{
    return QDir::toNativeSeparators(file.path());
}

EditResult changedSince()
{
    EditResult result;
    result.changedSince = true;
    return result;
}

// The result of a failed run, judged by what is on disk: the file as shown, or changed after all (by a run
// that died after its write, or by another program), which the caller then shows as it is now.
EditResult judged(const FileRef& file, const MacroFileState& shown, const QString& message)
{
    // The tool's output may end in its own line feed; the next line follows it directly.
    const QString lead = message.endsWith(QLatin1Char('\n')) ? message : message + QLatin1Char('\n');
    EditResult result;
    if (MacroFileState::read(file.path()) == shown) {
        result.errors << lead + QStringLiteral("Nothing was changed: ") + shownPath(file) +
                             QStringLiteral(" is as it was.");
    } else {
        result.errors << lead + shownPath(file) +
                             QStringLiteral(" is no longer as it was shown; it is shown as it is now.");
        result.changedSince = true;
    }
    return result;
}

// Runs commands on file as one batch run of the tool, which writes nothing unless all succeed. Nothing is put
// back after a failure: a file that differs then was changed by someone else, or by a run that died after its
// write, and putting back would undo that.
EditResult runBatch(const FileRef& file, const MacroFileState& shown, const QList<QStringList>& commands,
                    const PlisterTool& tool, const FailureText& failureText)
{
    QList<QStringList> batch;
    if (tool.checksState())
        batch << QStringList{QStringLiteral("if-sha256"), file.path(), shown.sha256()};
    else if (MacroFileState::read(file.path()) != shown)
        return changedSince();
    const int lead = int(batch.size());
    batch += commands;
    const PlisterTool::Outcome outcome = tool.runBatch(batch);
    if (outcome.ok())
        return {};
    if (outcome.changedSince)
        return changedSince();
    return judged(file, shown, failureText(std::max(outcome.failedCommand - lead, -1), outcome.output));
}

// Runs commands on file one run each, as one change: at a failure the file is put back as it was, unless it
// is no longer what the runs so far made of it.
EditResult runOneByOne(const FileRef& file, const MacroFileState& shown, const QList<QStringList>& commands,
                       const PlisterTool& tool, const QString& spareFolder, const FailureText& failureText)
{
    const QString path = file.path();
    FileChange change;
    if (const FileChange::Result started = change.begin(path); !started) {
        EditResult result;
        result.errors << started.message + QStringLiteral("\nNothing was changed.");
        return result;
    }
    MacroFileState expected =
        change.before().exists ? MacroFileState::ofBytes(change.before().bytes) : MacroFileState::missing();
    if (expected != shown)
        return changedSince();
    for (int i = 0; i < commands.size(); ++i) {
        QStringList args = commands[i];
        if (tool.checksState())
            args = QStringList{QStringLiteral("--if-sha256"), path, expected.sha256()} + args;
        const PlisterTool::Outcome outcome = tool.run(args);
        if (outcome.ok()) {
            expected = MacroFileState::read(path);
            continue;
        }
        if (outcome.changedSince)
            return expected == shown ? changedSince()
                                     : judged(file, expected, failureText(i, outcome.output));
        const QString message = failureText(i, outcome.output);
        if (expected == shown || MacroFileState::read(path) != expected)
            return judged(file, shown, message);
        const FileChange::Result restored = change.restore(spareFolder);
        EditResult result;
        const QString lead = message.endsWith(QLatin1Char('\n')) ? message : message + QLatin1Char('\n');
        result.errors << lead + (restored ? QStringLiteral("Nothing was changed: ") + shownPath(file) +
                                                QStringLiteral(" is as it was.")
                                          : restored.message);
        return result;
    }
    return {};
}

// Runs commands on file as one change, only while the file is still as shown: in one batch run when the tool
// has a batch mode, else one run each.
EditResult runAsOneChange(const FileRef& file, const MacroFileState& shown,
                          const QList<QStringList>& commands, const PlisterTool& tool,
                          const QString& spareFolder, const FailureText& failureText)
{
    if (!shown.isKnown())
        return changedSince();
    return tool.hasBatch() ? runBatch(file, shown, commands, tool, failureText)
                           : runOneByOne(file, shown, commands, tool, spareFolder, failureText);
}

// What the user is told when no command is to blame for a failure: the file could not be written.
QString writeFailure(const FileRef& file, const QString& output)
{
    return QStringLiteral("Error writing ") + shownPath(file) + QStringLiteral("\nPlister returned ") +
           output;
}

// The message of a failed command shown by its display form.
FailureText commandFailure(const FileRef& file, const PlisterTool& tool, const QString& lead,
                           const QList<QStringList>& commands)
{
    return [file, toolPath = tool.path(), lead, commands](int index, const QString& output) {
        if (index < 0)
            return writeFailure(file, output);
        return lead + PlisterCommands::displayForm(toolPath, commands.value(index)) + QLatin1Char('\n') +
               output;
    };
}

} // namespace

EditResult EditOperations::deleteItems(const FileRef& file, const MacroFileState& shown,
                                       const QStringList& rowPaths) const
{
    QList<QStringList> commands;
    for (auto it = rowPaths.crbegin(); it != rowPaths.crend(); ++it)
        commands.append({QStringLiteral("remove"), file.path(), TreeRow::toolPath(*it)});
    EditResult result =
        runAsOneChange(file, shown, commands, m_tool, m_spareFolder, [&](int index, const QString& output) {
            if (index < 0)
                return writeFailure(file, output);
            return failure(QStringLiteral("remove"), rowPaths[rowPaths.size() - 1 - index], output);
        });
    if (result.ok()) {
        for (const QStringList& args : std::as_const(commands))
            result.changedPaths << args.last();
    }
    return result;
}

EditResult EditOperations::saveItem(const FileRef& file, const MacroFileState& shown, const QString& rowPath,
                                    const QString& content, const QString& name, const KeyChange& key) const
{
    const QString item = TreeRow::toolPath(rowPath);
    const QString set = QStringLiteral("set");
    const QString string = QStringLiteral("string");
    QList<QStringList> commands = {{set, string, content, file.path(), item + QStringLiteral("/content")},
                                   {set, string, name, file.path(), item + QStringLiteral("/name")}};
    switch (key.kind) {
    case KeyChange::Kind::Keep:
        break;
    case KeyChange::Kind::Set:
        commands.append({set, string, key.stored, file.path(), item + QStringLiteral("/key")});
        break;
    case KeyChange::Kind::Add:
        commands.append(
            {QStringLiteral("insert"), QStringLiteral("key"), string, key.stored, file.path(), item});
        break;
    case KeyChange::Kind::Remove:
        commands.append({QStringLiteral("remove"), file.path(), item + QStringLiteral("/key")});
        break;
    }
    const QString what[] = {QStringLiteral("change content of"), QStringLiteral("change name of"),
                            QStringLiteral("change shortcut of")};
    EditResult result =
        runAsOneChange(file, shown, commands, m_tool, m_spareFolder, [&](int index, const QString& output) {
            if (index < 0)
                return writeFailure(file, output);
            return failure(what[std::min(index, 2)], rowPath, output);
        });
    if (result.ok())
        result.changedPaths << item;
    return result;
}

EditResult EditOperations::createItem(const FileRef& file, const MacroFileState& shown, NewKind kind,
                                      const QString& name, const std::optional<TreeRow>& anchor,
                                      int lastTopIndex) const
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
        runAsOneChange(file, shown, commands, m_tool, m_spareFolder,
                       commandFailure(file, m_tool, QStringLiteral("Error executing: "), commands));
    if (result.ok())
        result.changedPaths << item;
    return result;
}

EditResult EditOperations::duplicateItems(const FileRef& file, const MacroFileState& shown,
                                          const QStringList& rowPaths) const
{
    QList<QStringList> commands;
    for (int i = int(rowPaths.size()) - 1; i >= 0; --i) {
        const QString& row = rowPaths[i];
        // A row inside a submenu that is copied too comes along with it.
        const bool inCopied = std::any_of(rowPaths.cbegin(), rowPaths.cbegin() + i, [&row](const QString& p) {
            return row.startsWith(p + QLatin1Char(','));
        });
        if (inCopied)
            continue;
        const QString item = TreeRow::toolPath(row);
        const int slash = int(item.lastIndexOf(QLatin1Char('/')));
        const QString next = QString::number(item.mid(slash + 1).toInt() + 1);
        commands.append({QStringLiteral("insert"), next, QStringLiteral("copy"), file.path(), item,
                         file.path(), item.left(slash)});
    }
    EditResult result =
        runAsOneChange(file, shown, commands, m_tool, m_spareFolder,
                       commandFailure(file, m_tool, QStringLiteral("Error with cmd: "), commands));
    if (result.ok()) {
        for (const QStringList& args : std::as_const(commands))
            result.changedPaths << args.last() + QLatin1Char('/') + args.at(1);
    }
    return result;
}

EditResult EditOperations::rearrange(const FileRef& file, const MacroFileState& shown,
                                     const QList<QStringList>& commands) const
{
    return runAsOneChange(file, shown, commands, m_tool, m_spareFolder,
                          commandFailure(file, m_tool, QStringLiteral("Error with cmd: "), commands));
}
