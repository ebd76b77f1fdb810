#include "platform/FileLock.h"

#include "platform/AtomicFile.h"

#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <future>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace
{

using namespace std::chrono_literals;

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
};

Identity identityOf(const std::string& path)
{
    struct stat info {
    };
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return {info.st_dev, info.st_ino};
}

// A temporary folder with one file in it.
class FileLockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(AtomicFile::write(path, "first"));
    }

    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string path = folder + "/Macros_Latex.plist";
};

// Whether fd has something to read within the time given.
bool readable(int fd, std::chrono::milliseconds within)
{
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, static_cast<int>(within.count())) == 1;
}

TEST_F(FileLockTest, AnotherProcessWaitsForTheHolderAndThenGetsTheLock)
{
    FileLock held;
    ASSERT_TRUE(held.acquire(path));
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        held.release(); // the child's copy of the descriptor would keep the parent's lock alive
        FileLock waiting;
        const bool got = bool(waiting.acquire(path, 10000));
        const char said = got ? 'y' : 'n';
        const bool told = ::write(pipeEnds[1], &said, 1) == 1;
        ::_exit(got && told ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    EXPECT_FALSE(readable(pipeEnds[0], 300ms)) << "the second process got a lock that is held";
    held.release();
    ASSERT_TRUE(readable(pipeEnds[0], 5000ms));
    char said = 0;
    EXPECT_EQ(::read(pipeEnds[0], &said, 1), 1);
    EXPECT_EQ(said, 'y');
    ::close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// flock conflicts between two opens of one file within one process too, so a second object shows the wait.
TEST_F(FileLockTest, TimesOutWithTheReadableMessage)
{
    FileLock held;
    ASSERT_TRUE(held.acquire(path));
    FileLock second;
    const auto started = std::chrono::steady_clock::now();
    const FileLock::Result result = second.acquire(path, 150);
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(result);
    EXPECT_EQ(result.code, EWOULDBLOCK);
    EXPECT_EQ(result.error, path + " is being changed by another program; nothing was written. Try again "
                                   "in a moment.");
    EXPECT_FALSE(second.held());
    EXPECT_GE(waited, 150ms);
    EXPECT_LT(waited, 3000ms);
}

TEST_F(FileLockTest, GoesWithItsObjectAndMovesWithIt)
{
    {
        FileLock first;
        ASSERT_TRUE(first.acquire(path));
        FileLock moved(std::move(first));
        EXPECT_FALSE(first.held());
        EXPECT_TRUE(moved.held());
        FileLock assigned;
        assigned = std::move(moved);
        EXPECT_TRUE(assigned.held());
        FileLock other;
        EXPECT_FALSE(other.acquire(path, 50)) << "the moved lock was released";
    }
    FileLock after;
    EXPECT_TRUE(after.acquire(path, 50)) << "the lock outlived its object";
}

// A program that takes no lock may replace the file by a rename while a writer holds the lock (a sync tool,
// TeXShop saving): the lock must not go with the replaced file, or a second writer would start at once.
TEST_F(FileLockTest, AReplaceByRenameWhileHeldLetsNoOtherWriterIn)
{
    FileLock holder;
    ASSERT_TRUE(holder.acquire(path));
    const Identity old = identityOf(path);
    ASSERT_TRUE(AtomicFile::write(path, "replaced by another program"));
    ASSERT_NE(identityOf(path).inode, old.inode);
    FileLock second;
    EXPECT_FALSE(second.acquire(path, 150)) << "a second writer got in behind a replace";
    auto waiter = std::async(std::launch::async, [this] {
        FileLock lock;
        return bool(lock.acquire(path, 10000));
    });
    std::this_thread::sleep_for(100ms);
    holder.release();
    EXPECT_TRUE(waiter.get());
}

// The lock is the folder's: a missing file has one, and every file of the folder, through any name, shares
// it.
TEST_F(FileLockTest, EveryFileOfAFolderSharesItsLockMissingOrNot)
{
    const std::string missing = folder + "/Macros_New.plist";
    FileLock lock;
    ASSERT_TRUE(lock.acquire(missing));
    EXPECT_TRUE(lock.covers(missing));
    EXPECT_TRUE(lock.covers(path));
    FileLock other;
    EXPECT_FALSE(other.acquire(folder + "/Macros_Other.plist", 50)) << "another missing file's lock";
    EXPECT_FALSE(other.acquire(path, 50)) << "an existing file of the same folder";

    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const std::string link = elsewhere.path().toStdString() + "/Macros_Link.plist";
    ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
    EXPECT_TRUE(lock.covers(link)) << "a link is written through to the file it names, in the locked folder";
    EXPECT_FALSE(lock.covers(elsewhere.path().toStdString() + "/Macros_Latex.plist"));
    EXPECT_FALSE(other.acquire(link, 50)) << "the link's file is in the locked folder";

    lock.release();
    EXPECT_FALSE(lock.covers(path));
    EXPECT_TRUE(other.acquire(link, 50));
}

TEST_F(FileLockTest, AKilledHolderReleasesTheLock)
{
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        FileLock lock;
        if (!lock.acquire(path))
            ::_exit(1);
        const char said = 'y';
        if (::write(pipeEnds[1], &said, 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(pipeEnds[1]);
    ASSERT_TRUE(readable(pipeEnds[0], 5000ms));
    ::close(pipeEnds[0]);
    FileLock lock;
    EXPECT_FALSE(lock.acquire(path, 50));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(lock.acquire(path, 1000));
}

} // namespace
