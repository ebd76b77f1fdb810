#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

class QFileSystemWatcher;

// Watches one file for changes made by anyone: writes in place, replacement by rename, deletion and
// re-creation. A burst of changes is told once, when it has settled; a stir that leaves the file's stamp
// (existence, device, inode, size, modification and status-change times) as last noted is not told.
// The file's folder is watched too (or, while it is missing, its nearest existing ancestor), so that a
// file that comes back is found again.
class FileWatch : public QObject
{
    Q_OBJECT
public:
    // How long the file must stay quiet before a change is told.
    static constexpr std::chrono::milliseconds defaultSettleTime{150};

    explicit FileWatch(QObject* parent = nullptr);
    ~FileWatch() override;

    // Watches path from now on, noting the file as it is now; an empty path watches nothing.
    void watch(const QString& path);
    // The path watched; empty when none.
    const QString& path() const { return m_path; }
    // Notes the file as it is now: a stir that leaves it so (one's own write, already shown) is not told.
    void note();
    // Sets how long the file must stay quiet before a change is told.
    void setSettleTime(std::chrono::milliseconds settle) { m_settle.setInterval(settle); }

signals:
    // The file's stamp differs from the one last noted, and the file has been quiet for the settle time.
    void changed();

private:
    struct Stamp {
        bool exists = false;
        quint64 device = 0, inode = 0;
        qint64 size = 0, modified = 0, statusChanged = 0; // times in nanoseconds

        bool operator==(const Stamp& other) const;
        bool operator!=(const Stamp& other) const { return !(*this == other); }
    };
    static Stamp stampOf(const QString& path);

    // Watches the file as it is now (a replaced file is a new inode) and the folder it is in.
    void arm();
    void onSettled();

    QFileSystemWatcher* m_watcher;
    QTimer m_settle;
    QString m_path;
    Stamp m_noted;
};
