#include "PlistWorkspace.h"

#include "model/MacroPlistCheck.h"
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace
{

bool isDigest(const std::string& hex)
{
    if (hex.size() != 64)
        return false;
    for (const char c : hex) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

std::string lowercase(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

} // namespace

PlistWorkspace::PlistWorkspace(int lockTimeoutMs, AtomicFile::Steps steps)
    : m_lockTimeoutMs(lockTimeoutMs), m_steps(std::move(steps))
{
}

PlistWorkspace::Result PlistWorkspace::entryOf(const std::string& path, Entry*& found, bool& missing)
{
    missing = false;
    for (const auto& entry : m_entries) {
        if (entry->path == path) {
            found = entry.get();
            return {true, {}};
        }
    }
    struct stat info {
    };
    if (::stat(path.c_str(), &info) == 0) {
        for (const auto& entry : m_entries) {
            if (entry->device == info.st_dev && entry->inode == info.st_ino) {
                found = entry.get();
                return {true, {}};
            }
        }
    }
    // Locked before it is read and until it is written: another writer's change cannot be lost between.
    // A folder's lock is taken once: a second one would wait for the first.
    bool locked = false;
    for (const FileLock& lock : m_locks)
        locked = locked || lock.covers(path);
    if (!locked) {
        FileLock lock;
        if (auto acquired = lock.acquire(path, m_lockTimeoutMs); !acquired)
            return {false, acquired.error};
        m_locks.push_back(std::move(lock));
    }
    auto entry = std::make_unique<Entry>();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        missing = error == ENOENT;
        return {false, "Cannot read " + path + ": " + std::strerror(error)};
    }
    const AtomicFile::Result read = AtomicFile::readOpen(fd, path, entry->bytes);
    if (read && ::fstat(fd, &info) == 0) {
        entry->device = info.st_dev;
        entry->inode = info.st_ino;
    }
    ::close(fd);
    if (!read)
        return {false, read.error};
    entry->basis = AtomicFile::Basis::of(entry->bytes);
    entry->path = path;
    // Written through a symbolic link to the file it names instead of replacing the link.
    entry->target = path;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        entry->target = real;
        std::free(real);
    }
    found = entry.get();
    m_entries.push_back(std::move(entry));
    return {true, {}};
}

PlistWorkspace::Result PlistWorkspace::open(const std::string& path, PlistDocument*& doc)
{
    Entry* entry = nullptr;
    bool missing = false;
    if (auto found = entryOf(path, entry, missing); !found)
        return found;
    if (!entry->document) {
        auto document = std::make_unique<PlistDocument>();
        if (auto parsed = document->parse(std::move(entry->bytes)); !parsed)
            return {false, path + ": " + parsed.error};
        entry->bytes = std::string();
        entry->document = std::move(document);
    }
    doc = entry->document.get();
    return {true, {}};
}

PlistWorkspace::Result PlistWorkspace::expect(const std::string& path, const std::string& hex)
{
    if (!isDigest(hex))
        return {false, "\"" + hex + "\" is not a SHA-256 digest (64 hex digits)"};
    const Result stale{false, path + " was changed since it was read; nothing was written", true};
    Entry* entry = nullptr;
    bool missing = false;
    if (auto found = entryOf(path, entry, missing); !found)
        return missing ? stale : found;
    // The bytes went into the document, or will; the write makes sure the file still holds them.
    if (entry->basis.sha256 != lowercase(hex))
        return stale;
    return {true, {}};
}

void PlistWorkspace::markChanged(const PlistDocument* doc)
{
    for (const auto& entry : m_entries) {
        if (entry->document.get() == doc)
            entry->changed = true;
    }
}

PlistWorkspace::Result PlistWorkspace::saveChanged()
{
    std::vector<AtomicFile::Replacement> files;
    for (const auto& entry : m_entries) {
        if (entry->changed)
            files.push_back({entry->target, entry->document->serialize(), entry->basis});
        // Gone before the texts are checked, so that the check's own reading is never held beside them.
        entry->document.reset();
    }
    for (std::size_t i = 0, changed = 0; i < m_entries.size(); ++i) {
        const Entry& entry = *m_entries[i];
        if (!entry.changed)
            continue;
        const std::string& text = files[changed++].data;
        // The same check as every other writer of macro files in Branwick: no reader may find it
        // unreadable. It refuses all that plister's own reading of the text would; that reading runs only
        // to name a fault of the characters or the XML in plister's words.
        if (const MacroPlistCheck::Result check = MacroPlistCheck::checkFile(text); !check) {
            if (auto verified = PlistDocument::verifyOutput(text); !verified)
                return {false, "not writing " + entry.path + ": " + verified.error};
            return {false, "not writing " + entry.path +
                               ": the text to be written is not a valid macro plist (" + check.message() +
                               ")"};
        }
    }
    if (files.empty())
        return {true, {}};
    const AtomicFile::Result written = AtomicFile::replaceAll(files, m_steps);
    return {written.ok, written.error, written.changed};
}
