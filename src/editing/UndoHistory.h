#pragma once

#include "editing/FileChange.h"

#include <QObject>
#include <QString>

class QUndoStack;

// The changes Branwick made to macro files, newest last, to be undone and redone one at a time.
// A step keeps only the bytes the change replaced and the bytes it put in their place, with a SHA-256
// digest of the whole file before and after. The file on disk supplies the rest: a step is undone or
// redone only while the file is byte for byte what the step expects, so a file that another program
// changed meanwhile is never overwritten. Files are replaced atomically.
class UndoHistory : public QObject
{
    Q_OBJECT

public:
    using Result = FileChange::Result;

    static constexpr int defaultMaxSteps = 100;
    static constexpr qsizetype defaultMaxBytes = 64 * 1024 * 1024;

    // A history of at most maxSteps steps holding at most maxBytes of file bytes; the oldest go first.
    explicit UndoHistory(int maxSteps = defaultMaxSteps, qsizetype maxBytes = defaultMaxBytes,
                         QObject* parent = nullptr);
    ~UndoHistory() override;

    // Adds a finished change, already on disk, as the newest step shown as label; steps undone before are
    // forgotten. A change that left the file as it was adds nothing; one larger than the whole budget is
    // not kept, nor are the steps it left unreachable, and the result says so.
    Result record(const FileChange& change, const QString& label);
    // Puts the file of the newest done step back as it was before that step.
    Result undo();
    // Makes the change of the oldest undone step again.
    Result redo();
    // Forgets every step.
    void clear();

    bool canUndo() const;
    bool canRedo() const;
    // The label of the step undo() or redo() would take; empty when there is none.
    QString undoText() const;
    QString redoText() const;
    // The file undo() or redo() would change; empty when there is none.
    QString undoPath() const;
    QString redoPath() const;
    // Steps held, and how many of them are done.
    int count() const;
    int index() const;
    // File bytes the steps hold.
    qsizetype bytesHeld() const;

signals:
    // A file was changed by undo or redo; whatever shows it should read it again.
    void fileChanged(const QString& path);
    // Branwick replaced the bytes before of the file at path by after: a change recorded, undone or redone.
    // Empty bytes stand for no file.
    void changeWritten(const QString& path, const QByteArray& before, const QByteArray& after);
    void canUndoChanged(bool canUndo);
    void canRedoChanged(bool canRedo);
    void undoTextChanged(const QString& undoText);
    void redoTextChanged(const QString& redoText);

private:
    Result travel(bool back);
    // Drops the oldest steps until the rest fit the byte budget.
    void fitBudget();
    // Drops the steps that a change of path left unreachable: every undone step, and every done step up to
    // the newest of path's.
    void forgetStepsOf(const QString& path);
    // Keeps only the done steps from index first on.
    void keepDone(int first);
    void announceState();

    QUndoStack* m_stack;
    qsizetype m_maxBytes;
};
