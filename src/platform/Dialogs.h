#pragma once

#include "platform/FileType.h"

#include <QString>
#include <QStringList>

// Message boxes and file dialogs. The application installs the real ones;
// tests install a scripted double, so that no test opens a modal dialog.
class Dialogs
{
public:
    struct FileRequest {
        QString title;
        QString prompt;        // save dialogs only
        QString suggestedName; // save dialogs only
        QString startFolder;
        FileType filter;
    };

    // The answers to a question about unsaved changes.
    enum class SaveChoice { Save, DontSave, Cancel };

    virtual ~Dialogs() = default;

    // Shows text in a modal message box with an OK button.
    virtual void message(const QString& text) = 0;
    // Asks text with Yes and No (Yes the default, question icon, no title); true for Yes.
    virtual bool askYesNo(const QString& text) = 0;
    // Asks text with a button that does action, a verb ("Use Anyway"; the default), and Cancel (also
    // Escape); true for action.
    virtual bool confirm(const QString& text, const QString& action) = 0;
    // Asks text about unsaved changes with Save (the default), Don't Save and Cancel (also Escape).
    virtual SaveChoice askSaveChanges(const QString& text) = 0;
    // Asks text with a button for each of answers, the first the default and Escape's; the index of the
    // answer chosen.
    virtual int askChoice(const QString& text, const QStringList& answers) = 0;
    // Lets the user pick an existing file; the empty text when cancelled.
    virtual QString openFile(const FileRequest& request) = 0;
    // Lets the user choose where to save; the empty text when cancelled.
    virtual QString saveFile(const FileRequest& request) = 0;
};
