/*
 * Tests MacroHistory, which keeps copies of one macro file in a folder named after it under a
 * history root, naming each copy by the local time it was recorded. record keeps the exact bytes
 * unless they equal the newest version. Copies recorded within one second get numbered names, and
 * older versions are thinned when a new one is recorded. list gives the versions newest first,
 * with a count of entries it passed over; thin returns how many it removed. Each test gets a fresh
 * QTemporaryDir, and history() builds a new MacroHistory on each call, so whatever carries between
 * calls is on disk.
 */
#include "model/MacroHistory.h"
#include "gui/LockedFile.h"
#include "support/QtPrinters.h"
#include "support/TestSandbox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

// The file whose history is kept; it also names the folder under the root that holds its versions.
const QString fileName = QStringLiteral("Macros_Latex.plist");

QDateTime local(const char* text)
{
    // Without a time spec QDateTime::fromString gives local time, which is the time the version
    // names are built from.
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A macro file whose one macro holds content.
QByteArray macroFile(const QString& content)
{
    // The content is inserted by arg without escaping, so callers pass only text that needs none.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                          "<key>name</key><string>ROOT</string><key>submenu</key><array><dict>"
                          "<key>content</key><string>%1</string><key>name</key><string>Item</string>"
                          "</dict></array></dict></plist>\n")
        .arg(content)
        .toUtf8();
}

QStringList namesIn(const QString& folder)
{
    // Hidden and system entries are included and sorted by name, so anything history leaves behind
    // shows up.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Name);
}

QStringList listedNames(const MacroHistory::Listing& listing)
{
    // Only file names, kept in the order list returned them.
    QStringList names;
    for (const MacroHistory::Version& version : listing.versions)
        names << QFileInfo(version.path).fileName();
    return names;
}

class MacroHistoryTest : public ::testing::Test
{
protected:
    // The root lies one level inside the temporary folder and does not exist until something makes
    // it, which is the case AMissingHistoryListsNothing needs.
    QString root() const { return m_dir.path() + QStringLiteral("/History"); }
    MacroHistory history() const { return MacroHistory(root(), fileName); }

    QTemporaryDir m_dir;
};

TEST_F(MacroHistoryTest, KeepsTheExactBytesNamedByTheLocalTime)
{
    // The explicit length of 13 keeps every trailing byte after the closing tag, including CR LF,
    // a tab and spaces. The copy must hold them unchanged.
    const QByteArray bytes = macroFile(QStringLiteral("\\section{}")) + QByteArray("\r\n\t  trailing", 13);
    const MacroHistory::Recorded recorded = history().record(bytes, local("2026-12-12 17:40:05"));

    ASSERT_EQ(recorded.kind, MacroHistory::Recorded::Kind::Kept) << recorded.error.toStdString();
    // The time's colons become dots, and the version lies in a folder named after the file.
    EXPECT_EQ(recorded.path, root() + QStringLiteral("/Macros_Latex.plist/2026-12-12 17.40.05.plist"));
    EXPECT_EQ(TestSandbox::readFile(recorded.path), bytes);
    EXPECT_EQ(namesIn(history().folder()), QStringList{QStringLiteral("2026-12-12 17.40.05.plist")});
}

TEST_F(MacroHistoryTest, BytesEqualToTheNewestVersionAreNotKeptAgain)
{
    const QByteArray a = macroFile(QStringLiteral("aaaa"));
    // Both versions have the same size, so sameness cannot be judged by size and must come from
    // the bytes.
    const QByteArray b = macroFile(QStringLiteral("bbbb")); // the same size as a
    ASSERT_EQ(a.size(), b.size());
    const MacroHistory h = history();

    EXPECT_EQ(h.record(a, local("2026-12-12 10:00:00")).kind, MacroHistory::Recorded::Kind::Kept);
    const MacroHistory::Recorded again = h.record(a, local("2026-12-12 10:05:00"));
    // A skipped copy is no failure: Unchanged still counts as ok.
    EXPECT_EQ(again.kind, MacroHistory::Recorded::Kind::Unchanged);
    EXPECT_TRUE(again.ok());
    EXPECT_EQ(h.record(b, local("2026-12-12 10:10:00")).kind, MacroHistory::Recorded::Kind::Kept);
    // Back to a: it is not the newest version any more, so it is kept again.
    EXPECT_EQ(h.record(a, local("2026-12-12 10:15:00")).kind, MacroHistory::Recorded::Kind::Kept);

    // Newest first, and the repeat five minutes later left no file of its own.
    EXPECT_EQ(listedNames(h.list()), (QStringList{QStringLiteral("2026-12-12 10.15.00.plist"),
                                                  QStringLiteral("2026-12-12 10.10.00.plist"),
                                                  QStringLiteral("2026-12-12 10.00.00.plist")}));
}

TEST_F(MacroHistoryTest, VersionsWithinOneSecondAreNumbered)
{
    const MacroHistory h = history();
    // All four records share one instant. The first gets the plain name and the next ones " 2" and
    // " 3".
    const QDateTime now = local("2026-12-12 17:40:05");
    for (const char* content : {"one", "two", "three"})
        ASSERT_EQ(h.record(macroFile(QString::fromLatin1(content)), now).kind,
                  MacroHistory::Recorded::Kind::Kept);
    // A name taken by something that is no version is passed over, and that entry is left alone.
    ASSERT_TRUE(QDir(h.folder()).mkdir(QStringLiteral("2026-12-12 17.40.05 4.plist")));
    // Number 4 is taken by the folder made above, so this version gets number 5.
    ASSERT_EQ(h.record(macroFile(QStringLiteral("five")), now).kind, MacroHistory::Recorded::Kind::Kept);

    const MacroHistory::Listing listing = h.list();
    EXPECT_EQ(listedNames(listing), (QStringList{QStringLiteral("2026-12-12 17.40.05 5.plist"),
                                                 QStringLiteral("2026-12-12 17.40.05 3.plist"),
                                                 QStringLiteral("2026-12-12 17.40.05 2.plist"),
                                                 QStringLiteral("2026-12-12 17.40.05.plist")}));
    // The one entry passed over is that folder.
    EXPECT_EQ(listing.skipped, 1);
    // Index 2 in newest-first order is the " 2" version, which holds "two".
    EXPECT_EQ(TestSandbox::readFile(listing.versions.at(2).path), macroFile(QStringLiteral("two")));
    EXPECT_TRUE(QFileInfo(h.folder() + QStringLiteral("/2026-12-12 17.40.05 4.plist")).isDir());
}

// Entries of a history folder that are no version: each is skipped when listed and never removed.
struct StrayEntry {
    const char* label;
    const char* name;
    // The kind decides how each entry is made, from a plain file to a link whose target does not
    // exist.
    enum Kind { File, Folder, Fifo, DanglingLink, Hidden } kind;
    QByteArray bytes;
};

void PrintTo(const StrayEntry& entry, std::ostream* os)
{
    *os << entry.label;
}

// Joins the fixture's temporary root with a parameter, so each stray entry runs as its own test.
class MacroHistoryStrayEntry : public MacroHistoryTest, public ::testing::WithParamInterface<StrayEntry>
{
};

TEST_P(MacroHistoryStrayEntry, IsSkippedCountedAndNeverRemoved)
{
    const StrayEntry& stray = GetParam();
    const MacroHistory h = history();
    ASSERT_TRUE(QDir().mkpath(h.folder()));
    const QString path = h.folder() + QLatin1Char('/') + QString::fromUtf8(stray.name);
    // mkfifo takes the path in the file system's encoding, which QFile::encodeName gives.
    const QByteArray native = QFile::encodeName(path);
    switch (stray.kind) {
    case StrayEntry::File:
    case StrayEntry::Hidden:
        TestSandbox::writeFile(path, stray.bytes);
        break;
    case StrayEntry::Folder:
        ASSERT_TRUE(QDir().mkdir(path));
        break;
    case StrayEntry::Fifo:
        // A FIFO named like a version must be skipped without being opened.
        ASSERT_EQ(::mkfifo(native.constData(), 0644), 0);
        break;
    case StrayEntry::DanglingLink:
        // The link points at a name that never exists, so it dangles.
        ASSERT_TRUE(QFile::link(h.folder() + QStringLiteral("/gone"), path));
        break;
    }
    // Old enough that thinning would let it go, were it a version.
    const QDateTime later = local("2027-06-01 12:00:00");

    // A name starting with a dot is ignored without being counted; every other stray counts as one
    // skipped entry.
    EXPECT_EQ(h.list().skipped, stray.kind == StrayEntry::Hidden ? 0 : 1);
    ASSERT_EQ(h.record(macroFile(QStringLiteral("new")), later).kind, MacroHistory::Recorded::Kind::Kept);
    // Nothing is removed, even two years on: the only version is the one just recorded, and the
    // stray is never taken for a version.
    EXPECT_EQ(h.thin(later.addYears(2)), 0);

    const MacroHistory::Listing listing = h.list();
    EXPECT_EQ(listedNames(listing), QStringList{QStringLiteral("2027-06-01 12.00.00.plist")});
    // QFileInfo::exists follows links and is false for a dangling one, so the link is checked with
    // isSymLink.
    EXPECT_TRUE(QFileInfo(path).isSymLink() || QFileInfo::exists(path));
    if (stray.kind == StrayEntry::File)
        EXPECT_EQ(TestSandbox::readFile(path), stray.bytes);
}

// Several entries have a valid version name but contents that are no text plist, so list must read
// the contents and not only match the name.
INSTANTIATE_TEST_SUITE_P(
    BadContents, MacroHistoryStrayEntry,
    ::testing::Values(
        StrayEntry{"NameNotInThePattern", "notes.txt", StrayEntry::File, macroFile(QStringLiteral("x"))},
        StrayEntry{"TheBackupsName", "Macros_Latex_orig.plist", StrayEntry::File,
                   macroFile(QStringLiteral("x"))},
        StrayEntry{"ImpossibleDate", "2026-02-30 10.00.00.plist", StrayEntry::File,
                   macroFile(QStringLiteral("x"))},
        StrayEntry{"BinaryPlist", "2026-01-01 10.00.00.plist", StrayEntry::File,
                   QByteArray("bplist00\xd1\x01\x02", 11)},
        StrayEntry{"TextThatIsNoPlist", "2026-01-01 10.00.00.plist", StrayEntry::File, QByteArray("hello")},
        StrayEntry{"EmptyFile", "2026-01-01 10.00.00.plist", StrayEntry::File, QByteArray()},
        StrayEntry{"FolderWithAVersionName", "2026-01-01 10.00.00.plist", StrayEntry::Folder, {}},
        StrayEntry{"FifoWithAVersionName", "2026-01-01 10.00.00.plist", StrayEntry::Fifo, {}},
        StrayEntry{"DanglingLinkWithAVersionName", "2026-01-01 10.00.00.plist", StrayEntry::DanglingLink, {}},
        StrayEntry{"HiddenFileIsNotCounted", ".DS_Store", StrayEntry::Hidden, QByteArray("\0\0\0\1Bud1", 8)}),
    [](const ::testing::TestParamInfo<StrayEntry>& info) { return std::string(info.param.label); });

TEST_F(MacroHistoryTest, AVersionInUtf16IsListed)
{
    const MacroHistory h = history();
    QByteArray utf16("\xff\xfe", 2);
    const QString text = QString::fromUtf8(macroFile(QStringLiteral("x")))
                             .replace(QStringLiteral("UTF-8"), QStringLiteral("UTF-16"));
    // A version in UTF-16 whose declaration says so must be read as a plist and listed, not
    // skipped.
    utf16 += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    TestSandbox::writeFile(h.folder() + QStringLiteral("/2026-01-01 10.00.00.plist"), utf16);
    const MacroHistory::Listing listing = h.list();
    EXPECT_EQ(listing.versions.size(), 1);
    EXPECT_EQ(listing.skipped, 0);
}

TEST_F(MacroHistoryTest, RecordingThinsTheVersionsAlreadyThere)
{
    const MacroHistory h = history();
    // Four older versions, two on each of two days, written straight into the folder and not
    // through record.
    for (const char* name : {"2026-12-12 09.00.00.plist", "2026-12-12 08.00.00.plist",
                             "2026-12-11 22.00.00.plist", "2026-12-11 21.00.00.plist"})
        TestSandbox::writeFile(h.folder() + QLatin1Char('/') + QString::fromLatin1(name),
                               macroFile(QString::fromLatin1(name)));
    // Two days later: of each earlier day only its newest version stays.
    ASSERT_EQ(h.record(macroFile(QStringLiteral("now")), local("2026-12-14 12:00:00")).kind,
              MacroHistory::Recorded::Kind::Kept);
    // Two days on, only the newest version of each earlier day is kept.
    EXPECT_EQ(listedNames(h.list()), (QStringList{QStringLiteral("2026-12-14 12.00.00.plist"),
                                                  QStringLiteral("2026-12-12 09.00.00.plist"),
                                                  QStringLiteral("2026-12-11 22.00.00.plist")}));
}

TEST_F(MacroHistoryTest, AReadOnlyHistoryFolderGivesTheFailureAndChangesNothing)
{
    const MacroHistory h = history();
    ASSERT_EQ(h.record(macroFile(QStringLiteral("first")), local("2026-12-12 10:00:00")).kind,
              MacroHistory::Recorded::Kind::Kept);
    const LockedFile locked(h.folder());
    // Where the folder cannot be locked, the test is skipped with the reason LockedFile reports.
    if (!locked.locked())
        GTEST_SKIP() << locked.reason().toStdString();

    const MacroHistory::Recorded recorded =
        h.record(macroFile(QStringLiteral("second")), local("2026-12-12 10:05:00"));
    // The failure leaves the earlier version listed and no partial file in the folder.
    EXPECT_EQ(recorded.kind, MacroHistory::Recorded::Kind::Failed);
    EXPECT_FALSE(recorded.ok());
    EXPECT_TRUE(recorded.error.startsWith(
        QStringLiteral("Could not keep a copy of Macros_Latex.plist in its history: ")))
        << recorded.error.toStdString();
    EXPECT_EQ(listedNames(h.list()), QStringList{QStringLiteral("2026-12-12 10.00.00.plist")});
    EXPECT_EQ(namesIn(h.folder()).size(), 1);
}

TEST_F(MacroHistoryTest, AHistoryFolderThatCannotBeMadeGivesTheFailure)
{
    ASSERT_TRUE(QDir().mkpath(root()));
    // The root exists but is locked, so the file's own history folder cannot be made inside it.
    const LockedFile locked(root());
    if (!locked.locked())
        GTEST_SKIP() << locked.reason().toStdString();

    const MacroHistory::Recorded recorded =
        history().record(macroFile(QStringLiteral("x")), local("2026-12-12 10:00:00"));
    EXPECT_EQ(recorded.kind, MacroHistory::Recorded::Kind::Failed);
    EXPECT_TRUE(recorded.error.startsWith(QStringLiteral(
        "Could not keep a copy of Macros_Latex.plist in its history: cannot make the folder ")))
        << recorded.error.toStdString();
    // After the failure nothing is listed.
    EXPECT_TRUE(history().list().versions.isEmpty());
}

TEST_F(MacroHistoryTest, AMissingHistoryListsNothing)
{
    const MacroHistory::Listing listing = history().list();
    EXPECT_TRUE(listing.versions.isEmpty());
    EXPECT_EQ(listing.skipped, 0);
    // A root that was never made gives an empty listing, no skipped entries and nothing thinned.
    EXPECT_EQ(history().thin(local("2026-12-12 10:00:00")), 0);
}

} // namespace
