/*
 * Wraps a change in a FileChange taken before and after it, and hands the step to UndoHistory
 * under a label. It also words those labels: "Delete “Sections”" for one item, "Delete 3 items"
 * for several.
 */
#include "ui/UndoStep.h"

#include "editing/FileChange.h"
#include "editing/UndoHistory.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"

#include <QFileInfo>

namespace
{

QString counted(int count)
{
    // One is singular: 1 gives "1 item", 3 gives "3 items".
    return count == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(count);
}

} // namespace

void UndoStep::record(UndoHistory* history, const QString& path, const QString& label,
                      const std::function<void()>& change)
{
    FileChange step;
    // Without a history, or when begin fails, the change still runs but leaves no undo step.
    if (!history || !step.begin(path)) {
        change();
        return;
    }
    change();
    // A false finish records nothing and says nothing; the header gives the unchanged file as such
    // a case.
    if (!step.finish())
        return;
    const FileChange::Result recorded = history->record(step, label);
    // A failed record is only reported; the change already made stays in the file.
    if (!recorded)
        Platform::dialogs().message(recorded.message);
}

QString UndoStep::itemsLabel(const QString& verb, int count, const QString& name)
{
    return count == 1 ? namedLabel(verb, name) : verb + QLatin1Char(' ') + counted(count);
}

QString UndoStep::namedLabel(const QString& verb, const QString& name)
{
    return verb + QStringLiteral(" \u201C") + name + QStringLiteral("\u201D");
}

QString UndoStep::copyLabel(int count, const QString& path)
{
    return QStringLiteral("Copy ") + counted(count) + QStringLiteral(" to ") +
           QFileInfo(path).completeBaseName();
}
