#include "editing/EditOperations.h"

#include "editing/PlisterCommands.h"

#include <QList>

namespace
{

QString failure(const QString& what, const QString& rowPath, const QString& output)
{
    return QStringLiteral("Error trying to ") + what + QLatin1Char(' ') + rowPath + QStringLiteral("\n") +
           QStringLiteral("Plister returned ") + output;
}

} // namespace

EditOperations::Runner EditOperations::defaultRunner()
{
    return [](const QStringList& args) { return PlisterCommands::runPlister(args); };
}

EditResult EditOperations::deleteItems(const FileRef& file, const QStringList& rowPaths, const Runner& run)
{
    EditResult result;
    for (auto it = rowPaths.crbegin(); it != rowPaths.crend(); ++it) {
        const QString output = run({QStringLiteral("remove"), file.path(), PlisterCommands::toolPath(*it)});
        if (output.isEmpty())
            result.changedPaths << PlisterCommands::toolPath(*it);
        else
            result.errors << failure(QStringLiteral("remove"), *it, output);
    }
    return result;
}

EditResult EditOperations::saveItem(const FileRef& file, const QString& rowPath, const QString& content,
                                    const QString& name, const Runner& run)
{
    EditResult result;
    const QString item = PlisterCommands::toolPath(rowPath);
    QString output = run({QStringLiteral("set"), QStringLiteral("string"), content, file.path(),
                          item + QStringLiteral("/content")});
    if (!output.isEmpty()) {
        result.errors << failure(QStringLiteral("change content of"), rowPath, output);
        return result;
    }
    result.changedPaths << item;
    output = run(
        {QStringLiteral("set"), QStringLiteral("string"), name, file.path(), item + QStringLiteral("/name")});
    if (!output.isEmpty())
        result.errors << failure(QStringLiteral("change name of"), rowPath, output);
    return result;
}

EditResult EditOperations::createItem(const FileRef& file, NewKind kind, const QString& name,
                                      const std::optional<TreeRow>& anchor, int lastTopIndex,
                                      const Runner& run)
{
    const QString path = file.path();
    const QString insert = QStringLiteral("insert");
    QStringList container;
    QString item; // the tool path of the new dict
    if (!anchor) {
        container = {insert, QString(), QStringLiteral("dict"), path, QStringLiteral("/submenu")};
        item = QStringLiteral("/submenu/") + QString::number(lastTopIndex + 1);
    } else if (anchor->isFolder) {
        const QString c = PlisterCommands::toolPath(anchor->path) + QStringLiteral("/submenu");
        container = {insert, QStringLiteral("0"), QStringLiteral("dict"), path, c};
        item = c + QStringLiteral("/0");
    } else {
        const int comma = anchor->path.lastIndexOf(QLatin1Char(','));
        const QString k = QString::number(anchor->path.mid(comma + 1).toInt() + 1);
        const QString c =
            comma < 0 ? QStringLiteral("/submenu")
                      : PlisterCommands::toolPath(anchor->path.left(comma)) + QStringLiteral("/submenu");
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
    EditResult result;
    for (const QStringList& args : std::as_const(commands)) {
        const QString output = run(args);
        if (!output.isEmpty()) {
            result.errors << QStringLiteral("Error executing: ") + PlisterCommands::displayForm(args) +
                                 QLatin1Char('\n') + output;
            return result;
        }
    }
    result.changedPaths << item;
    return result;
}
