#include "model/MacroFileWriter.h"

#include "model/MacroPlistCheck.h"
#include "platform/AtomicFile.h"
#include "platform/FileLock.h"
#include "platform/Sha256.h"

#include <cerrno>
#include <sys/stat.h>

namespace
{

// Whether the file at path holds what the caller saw; read under the caller's lock.
bool holds(const std::string& path, const std::string& expectedSha256, MacroFileWriter::Result& result)
{
    struct stat info {
    };
    if (::stat(path.c_str(), &info) != 0 && errno == ENOENT)
        return expectedSha256.empty();
    std::string current;
    if (const AtomicFile::Result read = AtomicFile::read(path, current); !read) {
        result.status = MacroFileWriter::Status::ReadFailed;
        result.message = read.error;
        result.code = read.code;
        return false;
    }
    return !expectedSha256.empty() && Sha256::hex(current) == expectedSha256;
}

} // namespace

MacroFileWriter::Result MacroFileWriter::write(const std::string& path, const std::string& bytes,
                                               const std::optional<std::string>& expectedSha256)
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
    if (const FileLock::Result locked = lock.acquire(path); !locked) {
        result.status = Status::WriteFailed;
        result.message = locked.error;
        result.code = locked.code;
        return result;
    }
    if (expectedSha256 && !holds(path, *expectedSha256, result)) {
        if (result.status == Status::Written) {
            result.status = Status::ChangedSince;
            result.message = path + " was changed by another program since it was read; nothing was written.";
        }
        return result;
    }
    const AtomicFile::Result written = AtomicFile::write(path, bytes);
    if (!written) {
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
    if (read)
        return write(path, bytes, expectedSha256);
    Result result;
    result.status = Status::ReadFailed;
    result.message = read.error;
    result.code = read.code;
    return result;
}
