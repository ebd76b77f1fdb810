/*
 * Stands in for every dialog with queued answers. Each method first records what would have been
 * shown and then takes the front answer from its queue. An empty queue adds a gtest failure and
 * returns a harmless default, so the code under test keeps running.
 */
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>

void ScriptedDialogs::message(const QString& text)
{
    messages << text;
}

bool ScriptedDialogs::askYesNo(const QString& text)
{
    // The question is recorded before the queue is checked, so even an unexpected question shows
    // up in questions.
    questions << text;
    if (yesNoAnswers.isEmpty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        // An unexpected question is answered No.
        return false;
    }
    return yesNoAnswers.takeFirst();
}

bool ScriptedDialogs::confirm(const QString& text, const QString& action)
{
    // Example: the text "Delete it?" with the action "Delete" is recorded as "Delete it?
    // [Delete]".
    confirmations << text + QStringLiteral(" [") + action + QLatin1Char(']');
    if (confirmAnswers.isEmpty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
    return confirmAnswers.takeFirst();
}

Dialogs::SaveChoice ScriptedDialogs::askSaveChanges(const QString& text)
{
    saveQuestions << text;
    if (saveChoices.isEmpty()) {
        ADD_FAILURE() << "unexpected question about unsaved changes: " << text.toStdString();
        // An unexpected question about unsaved changes gets Cancel, which leaves the changes
        // untouched.
        return SaveChoice::Cancel;
    }
    return saveChoices.takeFirst();
}

int ScriptedDialogs::askChoice(const QString& text, const QStringList& answers)
{
    choiceQuestions << text;
    choiceAnswersOffered << answers;
    if (choices.isEmpty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return 0;
    }
    // Answers are scripted by their text rather than by index. Example: with answers {"Keep",
    // "Replace"}, the choice "Replace" returns 1.
    const QString choice = choices.takeFirst();
    const int index = int(answers.indexOf(choice));
    if (index < 0)
        ADD_FAILURE() << "no answer \"" << choice.toStdString() << "\" to: " << text.toStdString();
    // A choice that is not among the offered answers fails the test and falls back to the first
    // answer.
    return std::max(index, 0);
}

QString ScriptedDialogs::openFile(const FileRequest& request)
{
    openRequests << request;
    if (openAnswers.isEmpty()) {
        ADD_FAILURE() << "unexpected open dialog: " << request.title.toStdString();
        // An unexpected file dialog returns an empty path, which counts as a cancel.
        return {};
    }
    return openAnswers.takeFirst();
}

QString ScriptedDialogs::saveFile(const FileRequest& request)
{
    saveRequests << request;
    if (saveAnswers.isEmpty()) {
        ADD_FAILURE() << "unexpected save dialog: " << request.title.toStdString();
        return {};
    }
    return saveAnswers.takeFirst();
}
