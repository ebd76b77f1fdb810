/*
 * Turns a MacroHistory listing into chooser entries. Each version is read and summed against the
 * next one in the list, its predecessor, through VersionSummary, and VersionLabel words the
 * result. Notes with an empty path come before (none kept) or after (skipped files).
 */
#include "ui/VersionList.h"

#include "browser/VersionSummary.h"
#include "platform/AtomicFile.h"
#include "ui/VersionLabel.h"

#include <QFile>

#include <string>

namespace
{

bool readVersion(const MacroHistory::Version& version, std::string& bytes)
{
    return bool(AtomicFile::read(QFile::encodeName(version.path).toStdString(), bytes));
}

} // namespace

QList<VersionList::Entry> VersionList::entries(const MacroHistory::Listing& listing, const QDateTime& now)
{
    QList<Entry> entries;
    const QList<MacroHistory::Version>& versions = listing.versions;
    if (versions.isEmpty())
        entries.append({QStringLiteral("No earlier versions"), {}});
    // Each version is read once: as itself, then as the one before the version above it.
    std::string bytes;
    std::string earlier;
    // Sliding pair: at step i, earlier holds version i's bytes and is swapped into bytes before
    // version i+1 is read into it. Each file is read once.
    bool earlierRead = !versions.isEmpty() && readVersion(versions.at(0), earlier);
    for (int i = 0; i < versions.size(); ++i) {
        const bool read = earlierRead;
        bytes.swap(earlier);
        // The last version has no predecessor, so its summary is made with a null earlier. A
        // version that failed to read also makes the one above it be summed with no predecessor.
        earlierRead = i + 1 < versions.size() && readVersion(versions.at(i + 1), earlier);
        const std::optional<VersionSummary> summary =
            read ? VersionSummary::of(bytes, earlierRead ? &earlier : nullptr) : std::nullopt;
        entries.append({VersionLabel::entry(versions.at(i).name.when, now, summary ? &*summary : nullptr),
                        versions.at(i).path});
    }
    // Skipped files are counted in one trailing note, singular for 1; nothing is added for 0.
    if (listing.skipped == 1)
        entries.append({QStringLiteral("1 other file in the history was skipped"), {}});
    else if (listing.skipped > 1)
        entries.append(
            {QStringLiteral("%1 other files in the history were skipped").arg(listing.skipped), {}});
    return entries;
}
