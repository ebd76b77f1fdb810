#pragma once

#include "PlistDocument.h"
#include "platform/AtomicFile.h"
#include "platform/FileLock.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

// The property lists one run of plister works on: each file locked and read once, at its first use, and
// held in memory, its lock held, until every command has run; then the changed ones are written, each
// once and only while it still holds the bytes it was read as, and the locks go with the workspace.
class PlistWorkspace
{
public:
    struct Result {
        bool ok = false;
        std::string error;  // one readable line when !ok
        bool stale = false; // when !ok because a file is not the one expected (see expect)
        explicit operator bool() const { return ok; }
    };

    // lockTimeoutMs: how long to wait for another writer of a file to finish; steps: the system calls that
    // put the written files in place.
    explicit PlistWorkspace(int lockTimeoutMs = FileLock::defaultTimeoutMs,
                            AtomicFile::Steps steps = AtomicFile::systemSteps());

    // The document of the file at path in doc; the same file under any name is the same document.
    Result open(const std::string& path, PlistDocument*& doc);
    // Checks that the bytes of the file at path, read under its lock (the bytes its document has or will
    // have), have the SHA-256 digest hex (64 hex digits, either case); a stale failure when the file is
    // missing or its bytes differ. The write checks again that the file still holds them.
    Result expect(const std::string& path, const std::string& hex);
    // Marks doc (from open) as changed, so that saveChanged writes it.
    void markChanged(const PlistDocument* doc);
    // Writes every changed document to its file, each text verified first, as a property list and as a
    // macro plist: when one fails, no file is replaced; a stale failure, nothing replaced, when a file no
    // longer holds the bytes it was read as. Ends the workspace's use: every document is released (before
    // the texts are verified, so that peak memory stays low), and no open follows.
    Result saveChanged();

private:
    struct Entry {
        std::string path;   // as first named
        std::string target; // the file it names, symbolic links followed
        dev_t device = 0;   // the file's identity as read
        ino_t inode = 0;
        std::string bytes;       // as read, until its document is made of them
        AtomicFile::Basis basis; // what was read
        std::unique_ptr<PlistDocument> document;
        bool changed = false;
    };
    // The entry of the file at path, locked and read at its first use; missing tells a file that does
    // not exist.
    Result entryOf(const std::string& path, Entry*& found, bool& missing);

    int m_lockTimeoutMs;
    AtomicFile::Steps m_steps;
    std::vector<FileLock> m_locks; // of the entries' folders, each once
    std::vector<std::unique_ptr<Entry>> m_entries;
};
