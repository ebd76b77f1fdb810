#include "PlistWorkspace.h"

#include "model/MacroPlistCheck.h"
#include "platform/AtomicFile.h"

#include <sys/stat.h>

#include <cstdlib>
#include <utility>

PlistWorkspace::Result PlistWorkspace::open(const std::string& path, PlistDocument*& doc)
{
    for (const Entry& entry : m_entries) {
        if (entry.path == path) {
            doc = entry.document.get();
            return {true, {}};
        }
    }
    struct stat info {
    };
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists) {
        for (const Entry& entry : m_entries) {
            if (entry.device == info.st_dev && entry.inode == info.st_ino) {
                doc = entry.document.get();
                return {true, {}};
            }
        }
    }
    auto document = std::make_unique<PlistDocument>();
    if (auto loaded = document->load(path); !loaded)
        return loaded;
    Entry entry;
    entry.path = path;
    // Written through a symbolic link to the file it names instead of replacing the link.
    entry.target = path;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        entry.target = real;
        std::free(real);
    }
    entry.device = info.st_dev;
    entry.inode = info.st_ino;
    entry.document = std::move(document);
    doc = entry.document.get();
    m_entries.push_back(std::move(entry));
    return {true, {}};
}

void PlistWorkspace::markChanged(const PlistDocument* doc)
{
    for (Entry& entry : m_entries) {
        if (entry.document.get() == doc)
            entry.changed = true;
    }
}

PlistWorkspace::Result PlistWorkspace::saveChanged()
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const Entry& entry : m_entries) {
        if (!entry.changed)
            continue;
        std::string text = entry.document->serialize();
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
        files.emplace_back(entry.target, std::move(text));
    }
    if (files.empty())
        return {true, {}};
    const AtomicFile::Result written = AtomicFile::writeAll(files);
    return {written.ok, written.error};
}
