#pragma once

#include <QString>
#include <QStringList>

// A handle on a file or folder by path, as the rest of Branwick uses it. A
// default-constructed reference is "none". Operations that can fail record an
// error code (0 for success, otherwise the system's errno value).
class FileRef
{
public:
    FileRef() = default;
    explicit FileRef(const QString& path);

    // True for "none".
    bool isNull() const { return m_path.isEmpty(); }
    // The absolute path; empty for none.
    QString path() const { return m_path; }
    // The last path component.
    QString name() const;
    // The containing folder.
    FileRef parent() const;

    // The entry called name in this folder; when no entry has that exact name, the one entry
    // whose name matches ignoring letter case (as the Mac's default file system resolves it).
    FileRef child(const QString& name) const;

    bool exists() const;
    bool isFolder() const;
    // True when the file or folder exists and the user may write it.
    bool isWriteable() const;

    // Makes this folder (not its parents). Sets lastErrorCode.
    bool createAsFolder();
    // Deletes this file (or empty folder). Sets lastErrorCode.
    bool remove();
    // Copies this file to dest, replacing it whole or not at all; a replaced dest keeps its mode, a new one
    // takes this file's mode (less the umask). Sets lastErrorCode.
    bool copyTo(const FileRef& dest);
    // Like copyTo, with bytes (this file's content as the caller read it) written instead of a fresh read.
    bool copyTo(const FileRef& dest, const std::string& bytes);
    // True when this is a file holding exactly bytes: its size is compared first, then its content, piece
    // by piece, without reading it whole.
    bool holds(const std::string& bytes) const;
    // The error code of the last operation: 0 success, else the system's error number.
    int lastErrorCode() const { return m_lastError; }

    // Number of entries of this folder (0 when it cannot be read).
    int count() const;
    // Entry at position index (the first is 1) of this folder, names in byte order; none when out of range.
    FileRef item(int index) const;
    // The names of this folder's entries in byte order, without "." and "..". Sets lastErrorCode.
    bool entryNames(QStringList& names);

    // The path with a backslash before every character special to a shell.
    QString shellPath() const;
    // Exact inverse of shellPath(); none when text is empty or ends in a lone backslash.
    static FileRef fromShellPath(const QString& text);
    // Escapes text the way shellPath() escapes a path.
    static QString shellEscape(const QString& text);

    bool operator==(const FileRef& other) const { return m_path == other.m_path; }
    bool operator!=(const FileRef& other) const { return !(*this == other); }

private:
    QString m_path;
    int m_lastError = 0;
};
