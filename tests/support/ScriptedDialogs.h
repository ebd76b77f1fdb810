#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QStringList>

// Answers dialogs from queues and records everything shown, so that tests
// never open a modal dialog. An unexpected question or file dialog fails the test.
class ScriptedDialogs : public Dialogs
{
public:
    void message(const QString& text) override;
    bool askYesNo(const QString& text) override;
    bool confirm(const QString& text, const QString& action) override;
    SaveChoice askSaveChanges(const QString& text) override;
    int askChoice(const QString& text, const QStringList& answers) override;
    QString openFile(const FileRequest& request) override;
    QString saveFile(const FileRequest& request) override;

    QStringList messages;                    // every message box text, in order
    QStringList questions;                   // every Yes/No question, in order
    QStringList saveQuestions;               // every question about unsaved changes, in order
    QStringList confirmations;               // every question with a verb button, as "text [action]", in order
    QStringList choiceQuestions;             // every question with named answers, in order
    QList<QStringList> choiceAnswersOffered; // the answers each of them offered
    QList<FileRequest> openRequests;         // every open dialog shown
    QList<FileRequest> saveRequests;         // every save dialog shown

    QList<bool> yesNoAnswers;      // answers for askYesNo, taken from the front
    QList<SaveChoice> saveChoices; // answers for askSaveChanges, from the front
    QList<bool> confirmAnswers;    // answers for confirm (true: the action), from the front
    QStringList choices;           // answers for askChoice, by their text, from the front
    QStringList openAnswers;       // paths for openFile ("" = cancel), from the front
    QStringList saveAnswers;       // paths for saveFile ("" = cancel), from the front
};
