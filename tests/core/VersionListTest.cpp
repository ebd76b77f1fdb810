/*
 * Tests the list built from a macro file's history. VersionList::entries sums up each readable
 * version against the version kept before it and marks unreadable versions. Files that are not
 * versions are counted in a closing entry that has no path, and an empty history gets a single
 * entry saying so.
 */
#include "ui/VersionList.h"
#include "support/QtPrinters.h"
#include "support/SmallMacroFile.h"
#include "support/TestSandbox.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

using F = SmallMacroFile;

// Joins the item XML inside a ROOT submenu; F::macro supplies the items.
QByteArray fileOf(const QStringList& items)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                           "<key>name</key><string>ROOT</string><key>submenu</key><array>") +
            items.join(QString()) + QStringLiteral("</array></dict></plist>\n"))
        .toUtf8();
}

QStringList textsOf(const QList<VersionList::Entry>& entries)
{
    QStringList texts;
    for (const VersionList::Entry& entry : entries)
        texts << entry.text;
    return texts;
}

TEST(VersionList, EachVersionIsSummedUpAgainstTheOneKeptBeforeIt)
{
    QTemporaryDir dir;
    const MacroHistory history(dir.path(), QStringLiteral("Macros_Latex.plist"));
    const auto keep = [&](const char* name, const QByteArray& bytes) {
        TestSandbox::writeFile(history.folder() + QLatin1Char('/') + QString::fromLatin1(name), bytes);
    };
    keep("2026-12-10 09.00.00.plist", fileOf({F::macro("a"), F::macro("b")}));
    keep("2026-12-16 09.12.00.plist", fileOf({F::macro("a", "changed"), F::macro("b"), F::macro("c")}));
    // Starts like a plist, so it is listed, but it holds no macros.
    keep("2026-12-17 10.00.00.plist",
         QByteArray("<plist version=\"1.0\"><dict><key>name</key></dict></plist>"));
    keep("2026-12-17 14.03.00.plist", fileOf({F::macro("a")}));
    keep("notes.txt", "mine");

    // Entries run newest first. The 14:03 version follows an unreadable one, so it shows only its
    // count. The version from yesterday, against the first, shows one added item and one changed,
    // and the oldest has nothing to compare with.
    const QList<VersionList::Entry> entries = VersionList::entries(
        history.list(), QDateTime::fromString(QStringLiteral("2026-12-17T23:00:00"), Qt::ISODate));
    EXPECT_EQ(textsOf(entries), (QStringList{QStringLiteral("Today 14:03 \u2014 1 item"),
                                             QStringLiteral("Today 10:00 \u2014 unreadable"),
                                             QStringLiteral("Yesterday 09:12 \u2014 3 items, +1, 1 changed"),
                                             QStringLiteral("10 Dec 2026 09:00 \u2014 2 items"),
                                             QStringLiteral("1 other file in the history was skipped")}));
    EXPECT_EQ(entries.at(2).path, history.folder() + QStringLiteral("/2026-12-16 09.12.00.plist"));
    // The closing count of skipped files has an empty path.
    EXPECT_TRUE(entries.at(4).path.isEmpty());
}

TEST(VersionList, AnEmptyHistorySaysSo)
{
    QTemporaryDir dir;
    const QList<VersionList::Entry> entries = VersionList::entries(
        MacroHistory(dir.path(), QStringLiteral("Macros_Latex.plist")).list(), QDateTime::currentDateTime());
    ASSERT_EQ(entries.size(), 1);
    // The single entry has no path to a version.
    EXPECT_EQ(entries.at(0).text, QStringLiteral("No earlier versions"));
    EXPECT_TRUE(entries.at(0).path.isEmpty());
}

} // namespace
