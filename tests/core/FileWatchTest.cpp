#include "platform/FileWatch.h"

#include "support/TestSandbox.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

namespace
{

using namespace std::chrono_literals;

// Long enough to see that a second signal does not come: a few settle times.
constexpr int quietMs = 400;
constexpr int waitMs = 5000;

void writeInPlace(const QString& path, const QByteArray& text)
{
    // Truncated, then written in two parts, as an editor saving in place does: a burst of changes.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.left(text.size() / 2));
    file.flush();
    file.write(text.mid(text.size() / 2));
}

void replaceByRename(const QString& path, const QByteArray& text)
{
    const QString fresh = TestSandbox::writeFile(path + QStringLiteral(".new"), text);
    ASSERT_EQ(std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()), 0);
}

struct WatchCase {
    const char* label;
    void (*change)(const QString& path);
    bool told; // the change is told
};

class FileWatchChanges : public ::testing::TestWithParam<WatchCase>
{
};

// Each change is told once, or not at all; afterwards the watch still follows the file at its path.
TEST_P(FileWatchChanges, AreToldOnceAndTheWatchFollowsThePath)
{
    const WatchCase& c = GetParam();
    TestSandbox sandbox;
    const QString path = TestSandbox::writeFile(sandbox.root() + QStringLiteral("/m.plist"), "one");
    FileWatch watch;
    watch.setSettleTime(50ms);
    watch.watch(path);
    QSignalSpy spy(&watch, &FileWatch::changed);

    c.change(path);
    if (c.told) {
        ASSERT_TRUE(spy.wait(waitMs));
    }
    EXPECT_FALSE(spy.wait(quietMs));
    EXPECT_EQ(spy.count(), c.told ? 1 : 0);

    // Written in place, or made anew, the file at the path is still followed.
    writeInPlace(path, "after the change");
    EXPECT_TRUE(spy.wait(waitMs));
    EXPECT_EQ(spy.count(), c.told ? 2 : 1);
}

const WatchCase watchCases[] = {
    {"written in place", [](const QString& p) { writeInPlace(p, "two"); }, true},
    {"replaced by rename", [](const QString& p) { replaceByRename(p, "two"); }, true},
    {"replaced by rename twice",
     [](const QString& p) {
         replaceByRename(p, "two");
         replaceByRename(p, "three");
     },
     true},
    {"deleted", [](const QString& p) { QFile::remove(p); }, true},
    {"deleted and made again",
     [](const QString& p) {
         QFile::remove(p);
         TestSandbox::writeFile(p, "two");
     },
     true},
    {"another file of the folder written",
     [](const QString& p) { TestSandbox::writeFile(p + QStringLiteral(".txt"), "other"); }, false},
    {"another file of the folder renamed",
     [](const QString& p) {
         TestSandbox::writeFile(p + QStringLiteral(".a"), "other");
         QFile::rename(p + QStringLiteral(".a"), p + QStringLiteral(".b"));
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Changes, FileWatchChanges, ::testing::ValuesIn(watchCases),
                         [](const ::testing::TestParamInfo<WatchCase>& info) {
                             std::string name = info.param.label;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return name;
                         });

// Another program (TeXShop, an editor) may keep the file open: replaced by a rename, the old file lives on,
// and a watch left on it would miss the writes to the file now at the path.
TEST(FileWatch, AReplacedFileHeldOpenElsewhereIsWatchedNoLonger)
{
    TestSandbox sandbox;
    const QString path = TestSandbox::writeFile(sandbox.root() + QStringLiteral("/m.plist"), "one");
    FileWatch watch;
    watch.setSettleTime(50ms);
    watch.watch(path);
    QFile heldOpen(path);
    ASSERT_TRUE(heldOpen.open(QIODevice::ReadOnly));
    QSignalSpy spy(&watch, &FileWatch::changed);

    replaceByRename(path, "two");
    ASSERT_TRUE(spy.wait(waitMs)) << "the replace was not told";
    writeInPlace(path, "three, written in place");
    EXPECT_TRUE(spy.wait(waitMs)) << "the write in place to the file that replaced it was not told";
    EXPECT_EQ(spy.count(), 2);
}

TEST(FileWatch, ABurstIsToldOnceWhenItHasSettled)
{
    TestSandbox sandbox;
    const QString path = TestSandbox::writeFile(sandbox.root() + QStringLiteral("/m.plist"), "one");
    FileWatch watch;
    watch.setSettleTime(300ms);
    watch.watch(path);
    QSignalSpy spy(&watch, &FileWatch::changed);
    // Changes closer together than the settle time, with the event loop running between them.
    for (int i = 0; i < 5; ++i) {
        writeInPlace(path, QByteArray::number(i));
        QTest::qWait(20);
    }
    replaceByRename(path, "last");
    ASSERT_TRUE(spy.wait(waitMs));
    EXPECT_FALSE(spy.wait(quietMs + 300));
    EXPECT_EQ(spy.count(), 1);
}

TEST(FileWatch, AChangeNotedBeforeItSettlesIsNotTold)
{
    TestSandbox sandbox;
    const QString path = TestSandbox::writeFile(sandbox.root() + QStringLiteral("/m.plist"), "one");
    FileWatch watch;
    watch.setSettleTime(50ms);
    watch.watch(path);
    QSignalSpy spy(&watch, &FileWatch::changed);
    // One's own write, already taken in by whoever noted it.
    replaceByRename(path, "mine");
    watch.note();
    EXPECT_FALSE(spy.wait(quietMs));

    // Watching nothing tells nothing.
    watch.watch(QString());
    EXPECT_TRUE(watch.path().isEmpty());
    writeInPlace(path, "theirs");
    EXPECT_FALSE(spy.wait(quietMs));
    EXPECT_EQ(spy.count(), 0);
}

TEST(FileWatch, AFileWhoseFolderIsMissingIsToldWhenItComes)
{
    TestSandbox sandbox;
    const QString path = sandbox.root() + QStringLiteral("/Library/TeXShop/Macros/m.plist");
    FileWatch watch;
    watch.setSettleTime(50ms);
    watch.watch(path);
    QSignalSpy spy(&watch, &FileWatch::changed);
    TestSandbox::writeFile(path, "made");
    ASSERT_TRUE(spy.wait(waitMs));
    EXPECT_FALSE(spy.wait(quietMs));
    EXPECT_EQ(spy.count(), 1);
    writeInPlace(path, "changed");
    EXPECT_TRUE(spy.wait(waitMs));
}

} // namespace
