/*
 * Replaces a macro plist file only under strict conditions. The new bytes are checked first, so
 * invalid bytes never take the lock. The lock is then acquired, and the current contents are read
 * under it as the basis. That basis is compared with the expected digest and then passed to
 * AtomicFile::replace, which replaces the file only while it still matches the basis. Each failure
 * maps to one Status with a message naming the file.
 */
#include "model/MacroFileWriter.h"

#include "model/MacroPlistCheck.h"
#include "platform/AtomicFile.h"
#include "platform/FileLock.h"

#include <cerrno>

namespace
{

const char* const changedSinceText =
    " was changed by another program since it was read; nothing was written.";

// What the file at path holds, read under the caller's lock, in basis; false with result set when it
// cannot be read.
bool readBasis(const std::string& path, AtomicFile::Basis& basis, MacroFileWriter::Result& result)
{
    std::string current;
    const AtomicFile::Result read = AtomicFile::read(path, current);
    if (read) {
        basis = AtomicFile::Basis::of(current);
        return true;
    }
    // A missing file is a valid basis, the one for creating the file, not a read failure.
    if (read.code == ENOENT) {
        basis = AtomicFile::Basis::none();
        return true;
    }
    result.status = MacroFileWriter::Status::ReadFailed;
    result.message = read.error;
    result.code = read.code;
    return false;
}

} // namespace

MacroFileWriter::Result MacroFileWriter::write(const std::string& path, const std::string& bytes,
                                               const std::optional<std::string>& expectedSha256,
                                               const AtomicFile::Steps& steps)
{
    Result result;
    const MacroPlistCheck::Result check = MacroPlistCheck::checkFile(bytes);
    if (!check) {
        result.status = Status::NotAMacroPlist;
        result.reason = check.message();
        result.message = "Nothing was written to " + path + ": the new text is not a valid macro plist (" +
                         result.reason + ").";
        return result;
    }
    FileLock lock;
    // The lock is taken before the file is read, so both the basis and the replace fall under it.
    if (const FileLock::Result locked = lock.acquire(path); !locked) {
        result.status = Status::WriteFailed;
        result.message = locked.error;
        result.code = locked.code;
        return result;
    }
    AtomicFile::Basis basis;
    if (!readBasis(path, basis, result))
        return result;
    // Without expectedSha256, the file is never stale. With "", it is stale if the file exists.
    // Otherwise it is stale when the digests differ, for example an expected "ab12…" against a
    // file now hashing to "cd34…".
    const bool stale =
        expectedSha256 && (expectedSha256->empty() ? basis.exists : basis.sha256 != *expectedSha256);
    // Even without an expected state, the file is replaced only as it was found under the lock.
    const AtomicFile::Result written =
        stale ? AtomicFile::Result{} : AtomicFile::replace(path, bytes, basis, steps);
    // A replace that finds the file changed after the basis was read is reported like a stale
    // basis, as ChangedSince, not as WriteFailed.
    if (stale || written.changed) {
        result.status = Status::ChangedSince;
        result.message = path + changedSinceText;
    } else if (!written) {
        result.status = Status::WriteFailed;
        result.message = written.error;
        result.code = written.code;
    }
    return result;
}

MacroFileWriter::Result MacroFileWriter::copy(const std::string& source, const std::string& path,
                                              const std::optional<std::string>& expectedSha256)
{
    std::string bytes;
    const AtomicFile::Result read = AtomicFile::read(source, bytes);
    // The source is read without a lock; only the target goes through write's lock and checks,
    // with the default steps.
    if (read)
        return write(path, bytes, expectedSha256);
    Result result;
    result.status = Status::ReadFailed;
    result.message = read.error;
    result.code = read.code;
    return result;
}
