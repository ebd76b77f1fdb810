#pragma once

#include "model/MacroHistory.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

class QTimer;

// Keeps the versions of the installed macro files (Macros_*.plist in TeXShop's macros folder) in their
// histories, out of the way of the edits: a request only queues the bytes, and the versions are written,
// and the histories thinned, from the event loop once the edit and its reload are done. A version that
// cannot be kept never undoes or blocks an edit; the first such failure of a run is reported.
class VersionKeeper : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // Keeps the versions of the macro files in macrosFolder in historyRoot/<file name>, named by the local
    // time clock gives.
    VersionKeeper(const QString& macrosFolder, const QString& historyRoot, Clock clock,
                  QObject* parent = nullptr);
    // Keeps what is still queued.
    ~VersionKeeper() override;

    // True when the versions of the file at path are kept: an installed macro file.
    bool keepsVersionsOf(const QString& path) const;
    // The history of the installed macro file at path.
    MacroHistory historyOf(const QString& path) const;

    // The file at path is shown: its bytes are kept, the first time it is shown in the run.
    void fileShown(const QString& path);
    // Another program changed the file at path: its bytes are kept.
    void fileChangedOutside(const QString& path);
    // Branwick replaced the bytes before of the file at path by after: both are kept, in that order (empty
    // bytes stand for no file, which leaves nothing to keep).
    void fileWritten(const QString& path, const QByteArray& before, const QByteArray& after);

    // Keeps every queued version now, rather than from the event loop.
    void keepQueued();

signals:
    // The first version of the run that could not be kept; message says which file and why, word for word.
    void keepFailed(const QString& message);

private:
    struct Request {
        QString path;
        QByteArray bytes;
    };

    void enqueue(Request request);
    // Queues the bytes the file at path holds now.
    void enqueueFile(const QString& path);
    // Keeps the queued versions; tell says whether a failure is reported.
    void keepAll(bool tell);

    QString m_macrosFolder;
    QString m_historyRoot;
    Clock m_clock;
    QList<Request> m_queue;
    QSet<QString> m_shown; // files kept on first showing in this run
    bool m_failureTold = false;
    QTimer* m_timer;
};
