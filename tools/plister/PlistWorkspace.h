#pragma once

#include "PlistDocument.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

// The property lists one run of plister works on: each file read once, at its first use, and held in
// memory until every command has run; then the changed ones are written, each once.
class PlistWorkspace
{
public:
    using Result = PlistDocument::Result;

    // The document of the file at path in doc; the same file under any name is the same document.
    Result open(const std::string& path, PlistDocument*& doc);
    // Marks doc (from open) as changed, so that saveChanged writes it.
    void markChanged(const PlistDocument* doc);
    // Writes every changed document to its file, each text verified first, as a property list and as a
    // macro plist: when one fails, no file is replaced.
    Result saveChanged();

private:
    struct Entry {
        std::string path;   // as first named
        std::string target; // the file it names, symbolic links followed
        dev_t device = 0;
        ino_t inode = 0;
        std::unique_ptr<PlistDocument> document;
        bool changed = false;
    };
    std::vector<Entry> m_entries;
};
