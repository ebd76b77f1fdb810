/*
 * Each override blocks in a modal box or file dialog over the active window and returns the user's
 * answer; an empty path means the file dialog was cancelled.
 */
#pragma once

#include "platform/Dialogs.h"

// The real message boxes and file dialogs, on Qt Widgets.
class QtDialogs : public Dialogs
{
public:
    void message(const QString& text) override;
    bool askYesNo(const QString& text) override;
    bool confirm(const QString& text, const QString& action) override;
    SaveChoice askSaveChanges(const QString& text) override;
    int askChoice(const QString& text, const QStringList& answers) override;
    QString openFile(const FileRequest& request) override;
    QString saveFile(const FileRequest& request) override;
};
