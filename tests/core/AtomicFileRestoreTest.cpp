#include "platform/AtomicFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{

std::string readAll(const std::string& path)
{
    std::string text;
    EXPECT_TRUE(AtomicFile::read(path, text)) << path;
    return text;
}

QStringList entriesOf(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Steps whose rename fails for the given target and counts the folder flushes.
AtomicFile::Steps failingRenameOf(const std::string& target, std::vector<std::string>& renamedTo)
{
    AtomicFile::Steps steps = AtomicFile::systemSteps();
    const auto rename = steps.rename;
    steps.rename = [=, &renamedTo](const std::string& from, const std::string& to) {
        if (to == target)
            return EIO;
        renamedTo.push_back(to);
        return rename(from, to);
    };
    return steps;
}

struct RenameCase {
    const char* name;
    std::size_t failing; // index of the file whose rename fails
};

class AtomicFileRenameFailure : public ::testing::TestWithParam<RenameCase>
{
};

// A rename that fails after others succeeded puts the files already replaced back as they were.
TEST_P(AtomicFileRenameFailure, PutsBackTheFilesReplacedBeforeAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* name : {"a.plist", "b.plist", "c.plist"}) {
        const std::string path = dir.filePath(QString::fromLatin1(name)).toStdString();
        ASSERT_TRUE(AtomicFile::write(path, std::string("old ") + name));
        files.emplace_back(path, std::string("new ") + name);
    }
    const QStringList before = entriesOf(dir);
    std::vector<std::string> renamedTo;
    const AtomicFile::Result result =
        AtomicFile::writeAll(files, failingRenameOf(files[GetParam().failing].first, renamedTo));

    EXPECT_FALSE(result);
    EXPECT_EQ(result.code, EIO);
    EXPECT_NE(result.error.find(files[GetParam().failing].first), std::string::npos) << result.error;
    for (const auto& [path, data] : files)
        EXPECT_EQ(readAll(path), "old " + path.substr(path.rfind('/') + 1)) << path;
    EXPECT_EQ(entriesOf(dir), before);
    // Each file before the failing one was replaced and then put back: two renames onto it.
    EXPECT_EQ(renamedTo.size(), 2 * GetParam().failing);
}

INSTANTIATE_TEST_SUITE_P(Table, AtomicFileRenameFailure,
                         ::testing::Values(RenameCase{"First", 0}, RenameCase{"Second", 1},
                                           RenameCase{"Last", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that did not exist before the batch is removed again when a later rename fails.
TEST(AtomicFileRestore, ANewFileIsRemovedAgain)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string created = dir.filePath(QStringLiteral("new.plist")).toStdString();
    const std::string existing = dir.filePath(QStringLiteral("old.plist")).toStdString();
    ASSERT_TRUE(AtomicFile::write(existing, "old"));
    std::vector<std::string> renamedTo;
    EXPECT_FALSE(AtomicFile::writeAll({{created, "new"}, {existing, "changed"}},
                                      failingRenameOf(existing, renamedTo)));
    EXPECT_EQ(entriesOf(dir), QStringList{QStringLiteral("old.plist")});
    EXPECT_EQ(readAll(existing), "old");
}

// The renames are done, so the files hold their new content, but the caller must learn they may not last.
TEST(AtomicFileRestore, AFailedFolderFlushIsReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("Macros_Latex.plist")).toStdString();
    ASSERT_TRUE(AtomicFile::write(path, "old"));
    AtomicFile::Steps steps = AtomicFile::systemSteps();
    steps.syncFolder = [](const std::string&) { return EIO; };

    const AtomicFile::Result result = AtomicFile::writeAll({{path, "new"}}, steps);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.code, EIO);
    EXPECT_EQ(result.error, "the new content of " + path +
                                " is in place, but the system could not flush its folder (" +
                                std::strerror(EIO) + "), so it may not survive a crash");
    EXPECT_EQ(readAll(path), "new");
    EXPECT_EQ(entriesOf(dir), QStringList{QStringLiteral("Macros_Latex.plist")});
}

} // namespace
