#include "platform/RunningPrograms.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

#ifdef __APPLE__
#include <libproc.h>
#include <sys/param.h>
#endif

namespace
{
// Linux keeps at most 15 bytes of a program's name in comm; longer names are told by cmdline.
constexpr int commLength = 15;

// The start of the file at name below folder (at most 4096 bytes), read with plain system calls: a scan
// opens one or two of these for every process, so each costs as little as it can.
QByteArray startOf(int folder, const QByteArray& name)
{
    const int fd = ::openat(folder, name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char buffer[4096];
    ssize_t n;
    do
        n = ::read(fd, buffer, sizeof buffer);
    while (n < 0 && errno == EINTR);
    ::close(fd);
    return n > 0 ? QByteArray(buffer, qsizetype(n)) : QByteArray();
}

QByteArray firstLine(const QByteArray& text)
{
    const int end = text.indexOf('\n');
    return end < 0 ? text : text.left(end);
}

// The file name of the program a cmdline (arguments separated by NUL bytes) starts.
QByteArray programName(const QByteArray& cmdline)
{
    const QByteArray program =
        cmdline.left(cmdline.indexOf('\0') < 0 ? cmdline.size() : cmdline.indexOf('\0'));
    return program.mid(program.lastIndexOf('/') + 1);
}

bool isProcessId(const char* name)
{
    if (*name == '\0')
        return false;
    for (; *name != '\0'; ++name)
        if (!std::isdigit(static_cast<unsigned char>(*name)))
            return false;
    return true;
}
} // namespace

RunningPrograms::RunningPrograms(QString processFolder) : m_processFolder(std::move(processFolder)) {}

bool RunningPrograms::isRunning(const QString& name) const
{
    const QByteArray wanted = name.toUtf8();
    if (wanted.isEmpty())
        return false;
    return m_processFolder.isEmpty() ? isRunningOnTheMac(wanted) : isRunningInFolder(wanted);
}

bool RunningPrograms::isRunningInFolder(const QByteArray& name) const
{
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(QFile::encodeName(m_processFolder).constData()),
                                                     closedir);
    if (!folder)
        return false;
    const bool truncated = name.size() > commLength;
    const int folderFd = dirfd(folder.get());
    while (const dirent* entry = readdir(folder.get())) {
        if (!isProcessId(entry->d_name))
            continue;
        const QByteArray process(entry->d_name);
        const QByteArray comm = firstLine(startOf(folderFd, process + "/comm"));
        if (!truncated && comm == name)
            return true;
        if (truncated && comm == name.left(commLength) &&
            programName(startOf(folderFd, process + "/cmdline")) == name)
            return true;
    }
    return false;
}

#ifdef __APPLE__
bool RunningPrograms::isRunningOnTheMac(const QByteArray& name)
{
    const int count = proc_listallpids(nullptr, 0);
    if (count <= 0)
        return false;
    // Room for processes started between the two calls.
    std::vector<pid_t> ids(static_cast<size_t>(count) + 32);
    const int listed = proc_listallpids(ids.data(), static_cast<int>(ids.size() * sizeof(pid_t)));
    char buffer[2 * MAXCOMLEN + 1];
    for (int i = 0; i < listed; ++i) {
        if (proc_name(ids[static_cast<size_t>(i)], buffer, sizeof buffer) > 0 && name == buffer)
            return true;
    }
    return false;
}
#else
bool RunningPrograms::isRunningOnTheMac(const QByteArray&)
{
    return false;
}
#endif
