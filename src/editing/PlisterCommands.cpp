#include "editing/PlisterCommands.h"

#include "app/AppContext.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/ProcessRunner.h"

namespace
{

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool isIndexKey(const QString& key)
{
    if (key.isEmpty())
        return false;
    for (const QChar c : key) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// How each argument of a command is shown.
enum class Shown { Bare, File, Quoted, Key };

QList<Shown> layoutOf(const QStringList& args)
{
    const QString verb = args.value(0);
    const QString type = args.value(2);
    if (verb == QLatin1String("remove") || verb == QLatin1String("delete"))
        return {Shown::Bare, Shown::File, Shown::Bare};
    if (verb == QLatin1String("set"))
        return {Shown::Bare, Shown::Bare, Shown::Quoted, Shown::File, Shown::Bare};
    if (verb == QLatin1String("insert")) {
        if (type == QLatin1String("string"))
            return {Shown::Bare, Shown::Key, Shown::Bare, Shown::Quoted, Shown::File, Shown::Bare};
        if (type == QLatin1String("copy"))
            return {Shown::Bare, Shown::Key, Shown::Bare, Shown::File, Shown::Bare, Shown::File, Shown::Bare};
        return {Shown::Bare, Shown::Key, Shown::Bare, Shown::File, Shown::Bare};
    }
    return {};
}

} // namespace

QString PlisterCommands::runPlister(const QStringList& args)
{
    const ProcessRunner::Result result = Platform::runner().run(AppContext::plisterPath, args);
    if (!result.started) {
        return result.output.isEmpty()
                   ? QStringLiteral("Unable to start plister at \"%1\"").arg(AppContext::plisterPath)
                   : result.output;
    }
    // A tool that crashed or failed without a word must not pass for a success.
    if (result.output.isEmpty() && result.exitStatus != 0) {
        return result.exitStatus < 0 ? QStringLiteral("plister did not end normally")
                                     : QStringLiteral("plister ended with status %1").arg(result.exitStatus);
    }
    return result.output;
}

QString PlisterCommands::toolPath(const QString& rowPath)
{
    return QStringLiteral("/submenu/") +
           QString(rowPath).replace(QLatin1Char(','), QStringLiteral("/submenu/"));
}

QString PlisterCommands::displayForm(const QStringList& args)
{
    const QList<Shown> layout = layoutOf(args);
    QString text = FileRef::shellEscape(AppContext::plisterPath);
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        text += QLatin1Char(' ');
        switch (layout.value(i, Shown::Bare)) {
        case Shown::Bare:
            text += arg;
            break;
        case Shown::File:
            text += FileRef::shellEscape(arg);
            break;
        case Shown::Quoted:
            text += quoted(arg);
            break;
        case Shown::Key:
            text += isIndexKey(arg) ? arg : quoted(arg);
            break;
        }
    }
    return text;
}

void PlisterCommands::removeItem(const FileRef& file, const QString& rowPath)
{
    const QString output = runPlister({QStringLiteral("remove"), file.path(), toolPath(rowPath)});
    if (!output.isEmpty()) {
        Platform::dialogs().message(QStringLiteral("Error trying to remove ") + rowPath +
                                    QStringLiteral("\n") + QStringLiteral("Plister returned ") + output);
    }
}

void PlisterCommands::changeItem(const FileRef& file, const QString& rowPath, const QString& content,
                                 const QString& name)
{
    const QString item = toolPath(rowPath);
    const QStringList contentCommand = {QStringLiteral("set"), QStringLiteral("string"), content, file.path(),
                                        item + QStringLiteral("/content")};
    const QStringList nameCommand = {QStringLiteral("set"), QStringLiteral("string"), name, file.path(),
                                     item + QStringLiteral("/name")};
    QString output = runPlister(contentCommand);
    if (!output.isEmpty()) {
        Platform::dialogs().message(QStringLiteral("Error trying to change content of ") + rowPath +
                                    QStringLiteral("\n") + QStringLiteral("Plister returned ") + output);
        return;
    }
    output = runPlister(nameCommand);
    if (!output.isEmpty()) {
        Platform::dialogs().message(QStringLiteral("Error trying to change name of ") + rowPath +
                                    QStringLiteral("\n") + QStringLiteral("Plister returned ") + output);
    }
}
