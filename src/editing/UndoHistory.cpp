#include "editing/UndoHistory.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSignalBlocker>
#include <QUndoStack>

#include <algorithm>
#include <vector>

namespace
{

using State = FileChange::State;
using Result = FileChange::Result;

QByteArray digestOf(const State& state)
{
    if (!state.exists)
        return {};
    return QCryptographicHash::hash(state.bytes, QCryptographicHash::Sha256);
}

// One recorded change. The bytes before and after share a head and a tail; only what lies between
// them is kept, so that a small edit of a large file costs little.
struct Step {
    QString path;
    qsizetype head = 0;
    qsizetype tail = 0;
    struct Side {
        bool exists = false;
        unsigned int mode = 0;
        QByteArray middle; // the bytes between head and tail
        QByteArray digest; // of the whole file; empty when it does not exist
    };
    Side before;
    Side after;

    qsizetype cost() const { return before.middle.size() + after.middle.size(); }

    static Step of(const FileChange& change)
    {
        const QByteArray& from = change.before().bytes;
        const QByteArray& to = change.after().bytes;
        const qsizetype shorter = std::min(from.size(), to.size());
        Step step;
        step.path = change.path();
        step.head = std::mismatch(from.begin(), from.begin() + shorter, to.begin()).first - from.begin();
        step.tail = std::mismatch(from.rbegin(), from.rbegin() + (shorter - step.head), to.rbegin()).first -
                    from.rbegin();
        step.before = sideOf(change.before(), step.head, step.tail);
        step.after = sideOf(change.after(), step.head, step.tail);
        return step;
    }

    static Side sideOf(const State& state, qsizetype head, qsizetype tail)
    {
        return {state.exists, state.mode, state.bytes.mid(head, state.bytes.size() - head - tail),
                digestOf(state)};
    }

    // The state of side `to`, made from the bytes the file holds in the other side's state.
    State rebuild(const QByteArray& current, const Side& to) const
    {
        State state;
        state.exists = to.exists;
        state.mode = to.mode;
        if (to.exists)
            state.bytes = current.left(head) + to.middle + current.right(tail);
        return state;
    }
};

class StepCommand : public QUndoCommand
{
public:
    StepCommand(Step step, const QString& label) : QUndoCommand(label), step(std::move(step)) {}
    // The history writes the file itself before it moves the stack, because the stack cannot refuse a
    // step once it has called undo() or redo(); so the inherited undo() and redo() have nothing to do.
    const Step step;
};

const Step& stepAt(const QUndoStack& stack, int at)
{
    return static_cast<const StepCommand*>(stack.command(at))->step;
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

UndoHistory::UndoHistory(int maxSteps, qsizetype maxBytes, QObject* parent)
    : QObject(parent), m_stack(new QUndoStack(this)), m_maxBytes(maxBytes)
{
    m_stack->setUndoLimit(maxSteps);
    connect(m_stack, &QUndoStack::canUndoChanged, this, &UndoHistory::canUndoChanged);
    connect(m_stack, &QUndoStack::canRedoChanged, this, &UndoHistory::canRedoChanged);
    connect(m_stack, &QUndoStack::undoTextChanged, this, &UndoHistory::undoTextChanged);
    connect(m_stack, &QUndoStack::redoTextChanged, this, &UndoHistory::redoTextChanged);
}

UndoHistory::~UndoHistory() = default;

UndoHistory::Result UndoHistory::record(const FileChange& change, const QString& label)
{
    if (!change.finished())
        return Result::failure(QStringLiteral("The change to %1 is not finished and cannot be recorded.")
                                   .arg(shown(change.path())));
    if (!change.changed())
        return Result::success();
    // The change is on disk whether or not the history can hold it.
    emit changeWritten(change.path(), change.before().bytes, change.after().bytes);
    Step step = Step::of(change);
    if (step.cost() > m_maxBytes) {
        forgetStepsOf(change.path());
        return Result::failure(
            QStringLiteral("%1 changed %2 too much to be undone later.").arg(label, shown(change.path())));
    }
    m_stack->push(new StepCommand(std::move(step), label));
    fitBudget();
    return Result::success();
}

UndoHistory::Result UndoHistory::undo()
{
    return travel(true);
}

UndoHistory::Result UndoHistory::redo()
{
    return travel(false);
}

UndoHistory::Result UndoHistory::travel(bool back)
{
    const QString verb = back ? QStringLiteral("undo") : QStringLiteral("redo");
    if (back ? !canUndo() : !canRedo())
        return Result::failure(QStringLiteral("There is nothing to %1.").arg(verb));
    const int at = back ? m_stack->index() - 1 : m_stack->index();
    const Step& step = stepAt(*m_stack, at);
    const QString label = m_stack->text(at);
    const Step::Side& from = back ? step.after : step.before;
    const Step::Side& to = back ? step.before : step.after;
    const QString cannot = QStringLiteral("Cannot %1 %2: ").arg(verb, label);

    State current;
    const Result read = State::read(step.path, current);
    if (!read)
        return Result::failure(cannot + read.message + QStringLiteral(". Nothing was changed."));
    if (current.exists != from.exists || digestOf(current) != from.digest)
        return Result::failure(cannot + shown(step.path) +
                               QStringLiteral(" has been changed by another program since. Nothing was "
                                              "changed."));
    const State target = step.rebuild(current.bytes, to);
    if (digestOf(target) != to.digest)
        return Result::failure(cannot + QStringLiteral("the recorded bytes of ") + shown(step.path) +
                               QStringLiteral(" do not fit together. Nothing was changed."));
    // Compared again under the file's lock, so that no other writer's change falls in between.
    const Result written = target.writeTo(step.path, &current);
    if (!written)
        return Result::failure(cannot + written.message + QStringLiteral(". ") + shown(step.path) +
                               QStringLiteral(" is as it was."));

    const QString path = step.path; // the stack may drop the step when it moves
    if (back)
        m_stack->undo();
    else
        m_stack->redo();
    emit changeWritten(path, current.bytes, target.bytes);
    emit fileChanged(path);
    return Result::success();
}

void UndoHistory::clear()
{
    m_stack->clear();
}

bool UndoHistory::canUndo() const
{
    return m_stack->canUndo();
}

bool UndoHistory::canRedo() const
{
    return m_stack->canRedo();
}

QString UndoHistory::undoText() const
{
    return m_stack->undoText();
}

QString UndoHistory::redoText() const
{
    return m_stack->redoText();
}

QString UndoHistory::undoPath() const
{
    return canUndo() ? stepAt(*m_stack, m_stack->index() - 1).path : QString();
}

QString UndoHistory::redoPath() const
{
    return canRedo() ? stepAt(*m_stack, m_stack->index()).path : QString();
}

int UndoHistory::count() const
{
    return m_stack->count();
}

int UndoHistory::index() const
{
    return m_stack->index();
}

qsizetype UndoHistory::bytesHeld() const
{
    qsizetype total = 0;
    for (int at = 0; at < m_stack->count(); ++at)
        total += stepAt(*m_stack, at).cost();
    return total;
}

void UndoHistory::fitBudget()
{
    // Called right after a push, so every step is done.
    qsizetype total = bytesHeld();
    int first = 0;
    while (total > m_maxBytes)
        total -= stepAt(*m_stack, first++).cost();
    if (first > 0)
        keepDone(first);
}

void UndoHistory::forgetStepsOf(const QString& path)
{
    // The file moved on without a step: its older steps no longer fit it, and the stack would reach every
    // step below them only through them. Undone steps can no longer be redone either.
    int first = 0;
    for (int at = 0; at < m_stack->index(); ++at) {
        if (stepAt(*m_stack, at).path == path)
            first = at + 1;
    }
    keepDone(first);
}

void UndoHistory::keepDone(int first)
{
    // The stack offers no way to drop its oldest commands, so it is refilled with the ones kept.
    std::vector<std::pair<Step, QString>> kept;
    for (int at = first; at < m_stack->index(); ++at)
        kept.emplace_back(stepAt(*m_stack, at), m_stack->text(at));
    {
        const QSignalBlocker quiet(m_stack);
        m_stack->clear();
        for (auto& [step, label] : kept)
            m_stack->push(new StepCommand(std::move(step), label));
    }
    announceState();
}

void UndoHistory::announceState()
{
    emit canUndoChanged(canUndo());
    emit canRedoChanged(canRedo());
    emit undoTextChanged(undoText());
    emit redoTextChanged(redoText());
}
