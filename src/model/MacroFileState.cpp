/*
 * Builds MacroFileState values from bytes, from a missing file or from the file on disk, and
 * compares them. read treats only a stat failure with ENOENT as a missing file. Any other stat
 * failure falls through to the read, which either succeeds or leaves the state unknown with the
 * reader's error.
 */
#include "model/MacroFileState.h"

#include "platform/AtomicFile.h"
#include "platform/Sha256.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

MacroFileState MacroFileState::ofBytes(const QByteArray& bytes)
{
    // The digest plister compares with, from the same code.
    const std::string digest = Sha256::hex({bytes.constData(), size_t(bytes.size())});
    MacroFileState state;
    // Without a digest the bytes cannot be told from others: the state stays unknown and equals nothing.
    if (digest.empty())
        return state;
    state.m_known = true;
    state.m_exists = true;
    state.m_size = bytes.size();
    state.m_sha256 = QString::fromLatin1(digest);
    return state;
}

MacroFileState MacroFileState::missing()
{
    MacroFileState state;
    state.m_known = true;
    return state;
}

MacroFileState MacroFileState::read(const QString& path, QString* error)
{
    const std::string native = QFile::encodeName(path).toStdString();
    struct stat info {
    };
    // A stat failure other than ENOENT is not taken as missing; the read below decides.
    if (::stat(native.c_str(), &info) != 0 && errno == ENOENT)
        return missing();
    std::string bytes;
    const AtomicFile::Result result = AtomicFile::read(native, bytes);
    if (!result) {
        if (error)
            *error = QString::fromStdString(result.error);
        return {};
    }
    // fromRawData wraps the string without copying it; the digest is computed before bytes goes
    // out of scope.
    return ofBytes(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
}

bool MacroFileState::operator==(const MacroFileState& other) const
{
    // Both sides must be known, so two unknown states are unequal.
    return m_known && other.m_known && m_exists == other.m_exists && m_size == other.m_size &&
           m_sha256 == other.m_sha256;
}
