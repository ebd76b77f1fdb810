#include "editing/VersionKeeper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <utility>

VersionKeeper::VersionKeeper(const QString& macrosFolder, const QString& historyRoot, Clock clock,
                             QObject* parent)
    : QObject(parent), m_macrosFolder(QDir::cleanPath(macrosFolder)), m_historyRoot(historyRoot),
      m_clock(std::move(clock)), m_timer(new QTimer(this))
{
    // A zero-time single shot: the versions are written once the events already waiting, the edit's reload
    // and painting among them, have been handled.
    m_timer->setSingleShot(true);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, [this] { keepAll(true); });
}

VersionKeeper::~VersionKeeper()
{
    // A version queued as the window closes is still kept; there is nobody left to tell of a failure.
    keepAll(false);
}

bool VersionKeeper::keepsVersionsOf(const QString& path) const
{
    const QFileInfo file(path);
    const QString name = file.fileName();
    return QDir::cleanPath(file.absolutePath()) == m_macrosFolder &&
           name.startsWith(QLatin1String("Macros_")) && name.endsWith(QLatin1String(".plist")) &&
           !name.endsWith(QLatin1String("_orig.plist"));
}

MacroHistory VersionKeeper::historyOf(const QString& path) const
{
    return MacroHistory(m_historyRoot, QFileInfo(path).fileName());
}

void VersionKeeper::fileShown(const QString& path)
{
    if (!keepsVersionsOf(path) || m_shown.contains(path))
        return;
    m_shown.insert(path);
    enqueueFile(path);
}

void VersionKeeper::fileChangedOutside(const QString& path)
{
    if (keepsVersionsOf(path))
        enqueueFile(path);
}

void VersionKeeper::fileWritten(const QString& path, const QByteArray& before, const QByteArray& after)
{
    if (!keepsVersionsOf(path))
        return;
    if (!before.isEmpty())
        enqueue({path, before});
    if (!after.isEmpty())
        enqueue({path, after});
}

void VersionKeeper::enqueueFile(const QString& path)
{
    // Read now, a small cost beside the reading that showed it, so that the version is what was seen even
    // when a change follows before the queue is worked off.
    QFile file(path);
    // A file that is gone or unreadable has no version to keep; showing it says why.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    if (!bytes.isEmpty())
        enqueue({path, bytes});
}

void VersionKeeper::enqueue(Request request)
{
    m_queue.append(std::move(request));
    if (!m_timer->isActive())
        m_timer->start();
}

void VersionKeeper::keepQueued()
{
    keepAll(true);
}

void VersionKeeper::keepAll(bool tell)
{
    m_timer->stop();
    const QList<Request> queue = std::exchange(m_queue, {});
    for (const Request& request : queue) {
        const MacroHistory::Recorded recorded = historyOf(request.path).record(request.bytes, m_clock());
        if (!recorded.ok() && tell && !m_failureTold) {
            m_failureTold = true;
            emit keepFailed(recorded.error);
        }
    }
}
