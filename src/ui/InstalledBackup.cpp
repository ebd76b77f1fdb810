#include "ui/InstalledBackup.h"

#include "model/MacroPlistCheck.h"
#include "platform/Dialogs.h"
#include "platform/FileRef.h"

void InstalledBackup::refresh(const FileRef& installed, const QString& name, const std::string* bytes,
                              const QString& readError, Dialogs& dialogs)
{
    if (!bytes && readError.isEmpty())
        return;
    FileRef backup = installed.parent().child(name + QStringLiteral("_orig.plist"));
    // A backup that holds these bytes already is left alone: nothing is written, nothing needs checking.
    if (bytes && backup.holds(*bytes))
        return;
    QString problem = readError;
    if (bytes) {
        if (const MacroPlistCheck::Result check = MacroPlistCheck::checkFile(*bytes); !check)
            problem = QString::fromStdString(check.message());
    }
    // A broken installed file never replaces the backup: that backup may be all the user has to go back to.
    if (!problem.isEmpty()) {
        dialogs.message(name + QStringLiteral(".plist cannot be read (") + problem +
                        (backup.exists() ? QStringLiteral("). The backup ") + name +
                                               QStringLiteral("_orig.plist was kept.")
                                         : QStringLiteral("). No backup was made.")));
        return;
    }
    // The checked bytes themselves replace the backup, in one step: a write that fails keeps the old backup.
    // A missing backup is made too, so that Revert can always return to the state at the start of the run.
    const bool replacing = backup.exists();
    FileRef source = installed;
    if (!source.copyTo(backup, *bytes)) {
        dialogs.message((replacing ? QStringLiteral("Unable to delete old backup file ")
                                   : QStringLiteral("Unable to make backup file ")) +
                        name + QStringLiteral("_orig.plist\nError code: ") +
                        QString::number(source.lastErrorCode()));
    }
}
