/*
 * Records a macro file's existence, bytes and mode before a change, so that a change of several
 * steps can be taken back exactly. begin() reads the before state into m_before, and restore() and
 * runAll() compare the file on disk with it; finish() reads m_after, which changed() needs.
 * State::write is the only path to disk here. A state that exists and must be checked goes through
 * MacroFileWriter, which compares hashes itself. Removals and unchecked put-backs take a FileLock,
 * reread the file and replace it only over the bytes just read. When putting back fails, the
 * earlier bytes go to a fresh rescue file.
 */
#include "editing/FileChange.h"

#include "model/MacroFileState.h"
#include "model/MacroFileWriter.h"
#include "platform/AtomicFile.h"
#include "platform/FileLock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

QString systemError(int error)
{
    // The system's text for errno, decoded in the local encoding; used for stat, access and unlink
    // failures.
    return QString::fromLocal8Bit(std::strerror(error));
}

std::string native(const QString& path)
{
    // Encodes the path for the file system, so the POSIX calls and AtomicFile name the same file
    // Qt does.
    return QFile::encodeName(path).toStdString();
}

// A path in folder, named after the file and the moment, that no file holds yet.
QString freshRescuePath(const QString& folder, const QString& fileName)
{
    const QString stem = folder + QLatin1Char('/') + fileName + QStringLiteral(".rescued-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Tries the stem first, then stem-2, stem-3 and so on until a name is free; the time has only
    // seconds, so two rescues within one second need the counter.
    QString candidate = stem;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = stem + QLatin1Char('-') + QString::number(n);
    return candidate;
}

QString changedSince(const QString& path)
{
    return QStringLiteral("%1 has been changed by another program meanwhile")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace

FileChange::Result FileChange::State::read(const QString& path, State& out)
{
    // Reset first, so a missing file or a failed read leaves exists false and no stale bytes.
    out = State();
    struct stat info {
    };
    if (::stat(native(path).c_str(), &info) != 0) {
        // A missing file is a valid state, not an error: out then records that it does not exist.
        if (errno == ENOENT)
            return Result::success();
        return Result::failure(QStringLiteral("Cannot read %1: %2").arg(path, systemError(errno)));
    }
    std::string bytes;
    const auto read = AtomicFile::read(native(path), bytes);
    if (!read)
        return Result::failure(QString::fromStdString(read.error));
    out.exists = true;
    out.bytes = QByteArray(bytes.data(), qsizetype(bytes.size()));
    // Keeps the permission, setuid, setgid and sticky bits without the file type, so chmod can
    // apply them again.
    out.mode = info.st_mode & 07777;
    return Result::success();
}

FileChange::Result FileChange::State::writeTo(const QString& path, const State* current) const
{
    return write(path, Checked::MacroPlist, current);
}

FileChange::Result FileChange::State::putBackTo(const QString& path) const
{
    return write(path, Checked::No, nullptr);
}

FileChange::Result FileChange::State::write(const QString& path, Checked checked, const State* current) const
{
    const std::string target = native(path);
    // Checked before writing, so that only a file this call brings into being gets the stored mode
    // at the end.
    const bool created = !QFileInfo::exists(path);
    if (exists && checked == Checked::MacroPlist) {
        // The macro plist writer takes the file's lock and compares the file with current under it.
        std::optional<std::string> expected;
        if (current) {
            expected = current->exists ? MacroFileState::ofBytes(current->bytes).sha256().toStdString()
                                       : std::string();
        }
        const MacroFileWriter::Result written = MacroFileWriter::write(target, bytes.toStdString(), expected);
        if (written.status == MacroFileWriter::Status::NotAMacroPlist)
            return Result::failure(
                QStringLiteral("the bytes to be written to %1 are not a valid macro plist (%2)")
                    .arg(QDir::toNativeSeparators(path), QString::fromStdString(written.reason)));
        if (written.status == MacroFileWriter::Status::ChangedSince)
            return Result::failure(changedSince(path));
        if (!written)
            return Result::failure(QString::fromStdString(written.message));
    } else {
        FileLock lock;
        if (const FileLock::Result locked = lock.acquire(target); !locked)
            return Result::failure(QString::fromStdString(locked.error));
        State now;
        // Without current there is nothing to compare against, so the read's own error is passed
        // on; with current, an unreadable file counts as changed by another program.
        if (const Result readNow = read(path, now); !readNow)
            return current ? Result::failure(changedSince(path)) : readNow;
        if (current && now != *current)
            return Result::failure(changedSince(path));
        if (!exists) {
            // Removing needs only the folder's permission; a file the user may not write stays, as it would
            // under an ordinary write.
            if (::access(target.c_str(), W_OK) != 0 && errno != ENOENT)
                return Result::failure(QStringLiteral("Cannot remove %1: %2").arg(path, systemError(errno)));
            // ENOENT on access or unlink means the file is already gone, which is the wanted
            // state, so it counts as success.
            if (::unlink(target.c_str()) != 0 && errno != ENOENT)
                return Result::failure(QStringLiteral("Cannot remove %1: %2").arg(path, systemError(errno)));
            return Result::success();
        }
        // Only over the bytes just read: a change another program makes meanwhile stays.
        const AtomicFile::Basis basis =
            now.exists ? AtomicFile::Basis::of(now.bytes.toStdString()) : AtomicFile::Basis::none();
        if (const auto written = AtomicFile::replace(target, bytes.toStdString(), basis); !written) {
            // changed means the file no longer held the basis bytes when the replace ran.
            if (written.changed)
                return Result::failure(changedSince(path));
            return Result::failure(QString::fromStdString(written.error));
        }
    }
    // A file brought back gets the mode it had; one replaced in place keeps its own.
    if (created && mode != 0)
        ::chmod(target.c_str(), mode);
    return Result::success();
}

FileChange::Result FileChange::begin(const QString& path)
{
    m_path = path;
    m_after = State();
    m_finished = false;
    return State::read(path, m_before);
}

FileChange::Result FileChange::finish()
{
    const Result read = State::read(m_path, m_after);
    // m_finished is set only when the read succeeds, so changed() stays false after a failed read.
    m_finished = read.ok;
    return read;
}

FileChange::Result FileChange::restore(const QString& spareFolder) const
{
    // A command that failed before writing left the file as it was: nothing to put back, and a file the
    // user may not write needs no rescue copy.
    State now;
    // A failed read falls through to the put-back, so an unreadable file is still written with the
    // before state.
    if (State::read(m_path, now) && now == m_before)
        return Result::success();
    const Result written = m_before.putBackTo(m_path);
    if (written)
        return written;
    Result failed = Result::failure(QStringLiteral("%1 could not be put back as it was: %2")
                                        .arg(QDir::toNativeSeparators(m_path), written.message));
    // A file that did not exist before has no earlier bytes to keep in a rescue copy.
    if (!m_before.exists)
        return failed;
    QString why;
    failed.rescuePath = writeRescueCopy(spareFolder, &why);
    // An empty path means both folders refused; why then holds the error from the last attempt,
    // the spare folder.
    if (failed.rescuePath.isEmpty())
        failed.message += QStringLiteral("\nNo copy of its earlier content could be kept either: ") + why;
    else
        failed.message +=
            QStringLiteral("\nIts earlier content is kept in ") + QDir::toNativeSeparators(failed.rescuePath);
    return failed;
}

FileChange::Result FileChange::runAll(const QString& path, const std::vector<Step>& steps,
                                      const QString& spareFolder)
{
    const Result started = begin(path);
    // The before state could not be read, so no step has run yet.
    if (!started)
        return Result::failure(started.message + QStringLiteral("\nNothing was changed."));
    for (const Step& step : steps) {
        const Result done = step();
        if (done)
            continue;
        // The step's message may end in the tool's own line feed; the next line follows it directly.
        const QString lead =
            done.message.endsWith(QLatin1Char('\n')) ? done.message : done.message + QLatin1Char('\n');
        // restore compares the file with m_before first, so a step that failed before writing
        // comes back as success here, and the message says nothing was changed.
        Result restored = restore(spareFolder);
        if (restored)
            return Result::failure(lead + QStringLiteral("Nothing was changed: ") +
                                   QDir::toNativeSeparators(path) + QStringLiteral(" is as it was."));
        // A failed restore already names the file and any rescue copy; the step's failure goes in
        // front of that.
        restored.message = lead + restored.message;
        return restored;
    }
    return Result::success();
}

QString FileChange::writeRescueCopy(const QString& spareFolder, QString* why) const
{
    const QFileInfo target(m_path);
    // The file's own folder comes first, so a rescue copy normally sits beside the file.
    const QString folders[] = {target.absolutePath(), spareFolder};
    for (const QString& folder : folders) {
        const QString copy = freshRescuePath(folder, target.fileName());
        const auto written = AtomicFile::write(native(copy), m_before.bytes.toStdString());
        if (written)
            return copy;
        *why = QString::fromStdString(written.error);
    }
    return {};
}
