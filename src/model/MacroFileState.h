#pragma once

#include <QByteArray>
#include <QString>

// The identity of the bytes a picture of a macro file was built from: whether the file existed, and the
// SHA-256 of its bytes. A tree keeps the state it was loaded from, and an edit passes it on, so that the
// write can refuse when the file is no longer what the user saw.
class MacroFileState
{
public:
    // An unknown state: the picture was built from nothing that can be compared.
    MacroFileState() = default;

    // The state of a file holding bytes; unknown when their digest cannot be computed.
    static MacroFileState ofBytes(const QByteArray& bytes);
    // The state of a file that does not exist.
    static MacroFileState missing();
    // The state of the file at path as it is now; unknown, with why in *error, when it cannot be read.
    static MacroFileState read(const QString& path, QString* error = nullptr);

    // True unless default-constructed or unreadable.
    bool isKnown() const { return m_known; }
    // True when the file existed.
    bool exists() const { return m_exists; }
    // The SHA-256 of the bytes as 64 lowercase hex digits; empty when the file did not exist or is unknown.
    const QString& sha256() const { return m_sha256; }
    // The number of bytes; 0 when the file did not exist.
    qint64 size() const { return m_size; }

    // Two known states of the same bytes (or both missing); an unknown state equals nothing.
    bool operator==(const MacroFileState& other) const;
    bool operator!=(const MacroFileState& other) const { return !(*this == other); }

private:
    bool m_known = false;
    bool m_exists = false;
    qint64 m_size = 0;
    QString m_sha256;
};
