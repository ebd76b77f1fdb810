/*
 * Runs one worker of the stress test. Each attempt reads the shared file, checks that the worker's
 * own items are as its last edits left them, makes one random edit and logs the outcome. mine
 * holds the expected view of those items between attempts. A done edit replaces it with the edit's
 * expected tree, and a failed edit clears it so the next read is accepted unchecked. A closing
 * read repeats the check, and the log ends with the worker's items and its counts.
 */
#include "StressWorker.h"

#include "PlisterEdits.h"
#include "TreeEdits.h"

#include "platform/QtProcessRunner.h"

#include <QElapsedTimer>

#include <optional>
#include <random>

namespace
{

// A log field on one line: line feeds and tabs shown as escapes.
QString field(QString text)
{
    // Backslashes are escaped first, so a backslash followed by n in the text cannot be read back
    // as an escaped line feed.
    return text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
        .replace(QLatin1Char('\t'), QStringLiteral("\\t"));
}

} // namespace

StressWorker::StressWorker(const Options& options) : m_options(options), m_log(options.log) {}

QString StressWorker::prefixOf(int number)
{
    return QStringLiteral("w%1-").arg(number);
}

void StressWorker::log(const QStringList& fields)
{
    QStringList shown;
    for (const QString& text : fields)
        shown << field(text);
    m_log.write((shown.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
    // Flushed at once: a worker that dies leaves what it did in the log.
    m_log.flush();
}

int StressWorker::run()
{
    // Returns 2 only when the log cannot be opened. Every later problem goes into the log, and run
    // still returns 0.
    if (!m_log.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 2;
    QtProcessRunner runner;
    const PlisterTool tool(m_options.plister, runner);
    const TreeEdits treeEdits(tool);
    std::optional<PlisterEdits> plister;
    // PlisterEdits is built only for direct runs, since building it runs plister --version.
    if (!m_options.throughEditing)
        plister.emplace(m_options.plister);

    const QString prefix = prefixOf(m_options.number);
    std::mt19937 random(m_options.seed);
    std::optional<QStringList> mine; // the worker's items as its own edits left them
    int done = 0;
    int refused = 0;
    int nextItem = 100;
    QElapsedTimer clock;
    clock.start();
    for (int attempt = 0; attempt < m_options.attempts && clock.elapsed() < m_options.milliseconds;
         ++attempt) {
        StressTree tree;
        QString error;
        if (!tree.read(m_options.file, &error)) {
            log({QStringLiteral("badread"), error});
            continue;
        }
        const QStringList seen = tree.ownView(prefix);
        // After a loss is logged, the seen view becomes the new baseline, so one loss is reported
        // once and not on every later read.
        if (mine && *mine != seen)
            log({QStringLiteral("lost"), mine->join(QLatin1Char('\n')), seen.join(QLatin1Char('\n'))});
        mine = seen;

        // For worker 3, attempt 17 and nextItem 100, the token is "[w3-t17]" and newName is
        // "w3-m100 [w3-t17]".
        const QString token = QStringLiteral("[%1t%2]").arg(prefix).arg(attempt);
        const QString newName = prefix + QStringLiteral("m%1 ").arg(nextItem) + token;
        const StressEditInput input{m_options.file, tree, prefix, token, newName, random};
        const StressEdit edit = plister ? plister->any(input) : treeEdits.any(input);
        switch (edit.outcome) {
        case StressEdit::Outcome::Done:
            ++done;
            mine = edit.expected.ownView(prefix);
            // nextItem advances only when an item was actually added, so each added item gets a
            // fresh number. A refused attempt's name still differs from the next by its token.
            if (edit.kind == QLatin1String("create") || edit.kind == QLatin1String("insert"))
                ++nextItem;
            log({QStringLiteral("done"), edit.kind, token});
            break;
        case StressEdit::Outcome::Refused:
            ++refused;
            log({QStringLiteral("refused"), edit.kind, token});
            break;
        case StressEdit::Outcome::Failed:
            log({QStringLiteral("failed"), edit.kind, token, edit.message});
            // What a failed edit left is unknown; the next read is taken as it is.
            mine.reset();
            break;
        case StressEdit::Outcome::Skipped:
            break;
        }
    }
    // The closing read: the worker's last look at its items, against what its edits left.
    StressTree tree;
    QString error;
    if (!tree.read(m_options.file, &error))
        log({QStringLiteral("badread"), error});
    else if (mine && *mine != tree.ownView(prefix))
        log({QStringLiteral("lost"), mine->join(QLatin1Char('\n')),
             tree.ownView(prefix).join(QLatin1Char('\n'))});
    // No own lines are written when mine is empty, which happens when no read succeeded or the
    // last edit failed.
    for (const QString& line : mine.value_or(QStringList()))
        log({QStringLiteral("own"), line});
    log({QStringLiteral("end"), QString::number(done), QString::number(refused)});
    return 0;
}
