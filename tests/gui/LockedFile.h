#pragma once

#include <QString>

// Makes a file or folder unchangeable for as long as the object lives. A mode without write bits
// stops an ordinary user but not root, so as root the file system's immutable flag is set instead.
// Tests that need a read-only file skip with reason() when neither can be had.
class LockedFile
{
public:
    explicit LockedFile(const QString& path);
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    // True when the file is now locked.
    bool locked() const { return m_locked; }
    // Why the lock could not be set.
    QString reason() const { return m_reason; }
    // The error number a refused write or delete reports under this kind of lock.
    int deniedCode() const;

private:
    QString m_path;
    bool m_immutable = false;
    bool m_locked = false;
    unsigned int m_oldMode = 0;
    QString m_reason;
};
