// plister and other writers of one file: each waits for the other's lock, none loses another's change.
#include "PlisterRun.h"

#include "platform/FileLock.h"
#include "support/PlistReference.h"
#include "support/TestSandbox.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

const QString timeoutMessage =
    QStringLiteral(" is being changed by another program; nothing was written. Try again in a moment.\n");

// The name of item index in the top array of the file at path.
QString nameOf(const QString& path, int index)
{
    const auto root = PlistReference::read(path);
    EXPECT_TRUE(root.has_value()) << path.toStdString();
    if (!root)
        return {};
    const PlistReference::Value* submenu = root->find(QStringLiteral("submenu"));
    if (!submenu || index >= submenu->items.size())
        return {};
    const PlistReference::Value* name = submenu->items.at(index).find(QStringLiteral("name"));
    return name ? name->text : QString();
}

// A copy of the sample LaTeX macros in a temporary folder.
class PlisterLockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFile::copy(TestSandbox::sample("installed/Macros_LaTeX.plist"), file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        original = TestSandbox::readFile(file);
    }

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Macros_LaTeX.plist"));
    QByteArray original;
};

// Last writer wins without the lock: six runs started at once kept only some of their renames.
TEST_F(PlisterLockTest, ConcurrentRunsKeepEveryRename)
{
    constexpr int runs = 6;
    for (int trial = 0; trial < 4; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        TestSandbox::writeFile(file, original);
        std::vector<std::unique_ptr<QProcess>> tools;
        for (int i = 0; i < runs; ++i) {
            tools.push_back(std::make_unique<QProcess>());
            tools.back()->setProcessChannelMode(QProcess::MergedChannels);
            tools.back()->start(QStringLiteral(BRANWICK_PLISTER_TOOL),
                                {"set", "string", QStringLiteral("Renamed %1.%2").arg(trial).arg(i), file,
                                 QStringLiteral("/submenu/%1/name").arg(i)});
        }
        for (const auto& tool : tools) {
            ASSERT_TRUE(tool->waitForFinished(30000));
            EXPECT_EQ(tool->exitCode(), 0) << tool->readAll().toStdString();
        }
        for (int i = 0; i < runs; ++i)
            EXPECT_EQ(nameOf(file, i), QStringLiteral("Renamed %1.%2").arg(trial).arg(i)) << "item " << i;
    }
}

TEST_F(PlisterLockTest, WaitsForTheHolderAndThenWrites)
{
    FileLock held;
    ASSERT_TRUE(held.acquire(file.toStdString()));
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral(BRANWICK_PLISTER_TOOL), {"set", "string", "After", file, "/submenu/0/name"});
    ASSERT_TRUE(tool.waitForStarted());
    EXPECT_FALSE(tool.waitForFinished(400)) << "plister wrote while another writer held the lock";
    EXPECT_EQ(TestSandbox::readFile(file), original);
    held.release();
    ASSERT_TRUE(tool.waitForFinished(10000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAll().toStdString();
    EXPECT_EQ(nameOf(file, 0), QStringLiteral("After"));
}

TEST_F(PlisterLockTest, TimesOutWritingNothing)
{
    FileLock held;
    ASSERT_TRUE(held.acquire(file.toStdString()));
    const PlisterRun::Outcome outcome =
        PlisterRun::process({"set", "string", "Lost", file, "/submenu/0/name"}, {}, 100);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.output, "plister: " + file + timeoutMessage);
    EXPECT_EQ(TestSandbox::readFile(file), original);
}

// A batch holds the lock of each file from its first use: a file locked by another writer stops the
// whole batch, and the file changed before it is not written either. (The lock is the folder's, so the
// locked file is in another folder.)
TEST_F(PlisterLockTest, ABatchMeetingALockedFileWritesNoFile)
{
    QTemporaryDir otherDir;
    ASSERT_TRUE(otherDir.isValid());
    const QString other = otherDir.filePath(QStringLiteral("Macros_Other.plist"));
    TestSandbox::writeFile(other, original);
    FileLock held;
    ASSERT_TRUE(held.acquire(other.toStdString()));
    const QByteArray input = "[\"set\",\"string\",\"First\",\"" + file.toUtf8() +
                             "\",\"/submenu/0/name\"]\n[\"remove\",\"" + other.toUtf8() +
                             "\",\"/submenu/0\"]\n[\"end\"]\n";
    const PlisterRun::Outcome outcome = PlisterRun::process({"batch", "-"}, input, 100);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.output.startsWith("plister: command 2 failed: " + other + timeoutMessage.chopped(1)))
        << outcome.output.toStdString();
    EXPECT_EQ(TestSandbox::readFile(file), original);
    EXPECT_EQ(TestSandbox::readFile(other), original);
}

} // namespace
