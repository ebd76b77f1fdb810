#include "model/MacroFileWriter.h"

#include "model/MacroPlistCheck.h"
#include "platform/AtomicFile.h"

MacroFileWriter::Result MacroFileWriter::write(const std::string& path, const std::string& bytes)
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
    const AtomicFile::Result written = AtomicFile::write(path, bytes);
    if (!written) {
        result.status = Status::WriteFailed;
        result.message = written.error;
        result.code = written.code;
    }
    return result;
}

MacroFileWriter::Result MacroFileWriter::copy(const std::string& source, const std::string& path)
{
    std::string bytes;
    const AtomicFile::Result read = AtomicFile::read(source, bytes);
    if (read)
        return write(path, bytes);
    Result result;
    result.status = Status::ReadFailed;
    result.message = read.error;
    result.code = read.code;
    return result;
}
