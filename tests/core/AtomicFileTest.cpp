#include "platform/AtomicFile.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace
{

std::string readAll(const std::string& path)
{
    std::string text;
    EXPECT_TRUE(AtomicFile::read(path, text)) << path;
    return text;
}

mode_t modeOf(const std::string& path)
{
    struct stat info {
    };
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(AtomicFile, KilledWriterLeavesOldOrNewTextAndTheMode)
{
    // A killed process loses nothing the kernel already has, so the disk's flush speed does not
    // matter here; memory-backed storage keeps the many flushes fast.
    const QString shm = QStringLiteral("/dev/shm");
    const bool useShm = QFileInfo(shm).isDir() && QFileInfo(shm).isWritable();
    QTemporaryDir dir((useShm ? shm : QDir::tempPath()) + QStringLiteral("/branwick-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.path().toStdString() + "/Macros_Latex.plist";
    std::string oldText;
    std::string newText;
    for (int i = 0; i < 20000; ++i)
        oldText += "old line " + std::to_string(i) + "\n";
    for (int i = 0; i < 40000; ++i)
        newText += "<string>new " + std::to_string(i) + "</string>\n";

    // Kill moments spread over about three writes, so that kills land before, during and after renames.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(AtomicFile::write(path, newText));
    const auto oneWrite =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    std::mt19937 random(20240601);
    std::uniform_int_distribution<long> delay(0, std::max<long>(300, 3 * oneWrite.count()));
    int sawOld = 0;
    int sawNew = 0;
    // 200 kills, or at least 50 when a busy machine makes them slow.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (int iteration = 0;
         iteration < 200 && (iteration < 50 || std::chrono::steady_clock::now() < deadline); ++iteration) {
        ASSERT_TRUE(AtomicFile::write(path, oldText));
        ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                if (!AtomicFile::write(path, newText))
                    ::_exit(1);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed at iteration " << iteration;

        const std::string now = readAll(path);
        ASSERT_TRUE(now == oldText || now == newText)
            << "iteration " << iteration << ": " << now.size() << " bytes, neither old nor new";
        (now == oldText ? sawOld : sawNew)++;
        ASSERT_EQ(modeOf(path), 0640u) << "iteration " << iteration;
    }
    // Both outcomes occurred, so kills landed before and after replacements.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

TEST(AtomicFile, SuccessfulWritesLeaveNoTemporaryFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.path().toStdString() + "/file name.plist";
    ASSERT_TRUE(AtomicFile::write(path, "first"));
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(AtomicFile::write(path, std::string(static_cast<size_t>(i) * 1000, 'x')));
    EXPECT_EQ(readAll(path), std::string(19000, 'x'));
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("file name.plist")});

    const AtomicFile::Result missing = AtomicFile::write(dir.path().toStdString() + "/none/x", "x");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.code, ENOENT);
    EXPECT_FALSE(missing.error.empty());
}

} // namespace

// Replacing goes through the folder, but a file its user may not write stays untouched, as with
// an ordinary write. Root may write anything, so the write is tried as an unprivileged user then.
TEST(AtomicFile, ReadOnlyFileIsNotReplaced)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("locked.plist")).toStdString();
    ASSERT_TRUE(AtomicFile::write(path, "old text"));
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0777), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::getuid() == 0 && ::setuid(65534) != 0)
            ::_exit(3);
        const AtomicFile::Result result = AtomicFile::write(path, "new text");
        ::_exit(result.ok ? 1 : (result.error.find("Permission denied") != std::string::npos ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: replaced, 2: other error, 3: could not drop root";
    EXPECT_EQ(readAll(path), "old text");
    EXPECT_EQ(modeOf(path), 0444u);
}
