/*
 * Truncates and rewrites the file, looping on short writes until every byte is written, then syncs
 * it to disk before closing.
 */
#include "SettledFile.h"

#include <fcntl.h>
#include <unistd.h>

bool SettledFile::write(const std::string& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    // Sync and close run even after a failed write, so the descriptor is always closed.
    ok = ::fsync(fd) == 0 && ok;
    return ::close(fd) == 0 && ok;
}
