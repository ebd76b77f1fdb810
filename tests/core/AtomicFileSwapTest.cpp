// A replacement with a basis is a compare-and-swap: the file is replaced only while it holds the bytes the
// change was computed from, whether the file system can exchange two files or the writer falls back to a
// comparison just before a plain rename.
#include "platform/AtomicFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

namespace
{

std::string readAll(const std::string& path)
{
    std::string text;
    EXPECT_TRUE(AtomicFile::read(path, text)) << path;
    return text;
}

bool exists(const std::string& path)
{
    std::string text;
    return bool(AtomicFile::read(path, text));
}

QStringList entriesOf(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// What another program does to the file between the writer's read and its swap.
enum class Meanwhile { Nothing, SameBytesByRename, ChangedInPlace, ChangedByRename, Removed, Created };

struct SwapCase {
    const char* name;
    bool canExchange;
    bool existed; // whether the file was there when the writer read it
    Meanwhile meanwhile;
    bool written; // whether the writer's bytes end up in the file
};

void PrintTo(const SwapCase& c, std::ostream* os)
{
    *os << c.name;
}

class AtomicFileSwap : public ::testing::TestWithParam<SwapCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        if (GetParam().existed)
            ASSERT_TRUE(AtomicFile::write(path, "as read"));
    }

    // The system's steps, or ones whose exchanges the file system refuses, as some network volumes do.
    AtomicFile::Steps steps() const
    {
        AtomicFile::Steps steps = AtomicFile::systemSteps();
        if (!GetParam().canExchange) {
            steps.exchange = [](const std::string&, const std::string&) { return EINVAL; };
            steps.renameNoReplace = [](const std::string&, const std::string&) { return ENOTSUP; };
        }
        return steps;
    }

    void actMeanwhile(Meanwhile meanwhile)
    {
        const std::string temp = dir.filePath(QStringLiteral("sync-tool-copy")).toStdString();
        switch (meanwhile) {
        case Meanwhile::Nothing:
            break;
        case Meanwhile::SameBytesByRename:
        case Meanwhile::ChangedByRename:
            ASSERT_TRUE(
                AtomicFile::write(temp, meanwhile == Meanwhile::SameBytesByRename ? "as read" : "theirs"));
            ASSERT_EQ(::rename(temp.c_str(), path.c_str()), 0);
            break;
        case Meanwhile::ChangedInPlace: {
            FILE* file = std::fopen(path.c_str(), "r+");
            ASSERT_NE(file, nullptr);
            ASSERT_GE(std::fputs("their", file), 0); // "theirad": the same size, other bytes
            std::fclose(file);
            break;
        }
        case Meanwhile::Removed:
            ASSERT_EQ(::unlink(path.c_str()), 0);
            break;
        case Meanwhile::Created:
            ASSERT_TRUE(AtomicFile::write(path, "theirs"));
            break;
        }
    }

    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("Macros_Test.plist")).toStdString();
};

TEST_P(AtomicFileSwap, ReplacesOnlyTheBytesItWasComputedFrom)
{
    const SwapCase& c = GetParam();
    const std::string before = c.existed ? readAll(path) : std::string();
    const AtomicFile::Basis basis = c.existed ? AtomicFile::Basis::of(before) : AtomicFile::Basis::none();
    AtomicFile::Steps steps = this->steps();
    std::string theirs; // the file as the other program left it
    steps.beforeSwap = [&] {
        actMeanwhile(c.meanwhile);
        theirs = exists(path) ? readAll(path) : std::string("(none)");
    };
    const AtomicFile::Result result = AtomicFile::replace(path, "mine", basis, steps);

    EXPECT_EQ(result.ok, c.written) << result.error;
    EXPECT_EQ(result.changed, !c.written) << result.error;
    if (c.written) {
        EXPECT_EQ(readAll(path), "mine");
    } else {
        EXPECT_EQ(result.error, path + " was changed since it was read; nothing was written");
        EXPECT_EQ(exists(path) ? readAll(path) : std::string("(none)"), theirs)
            << "the other program's version must stay as it left it";
    }
    const QStringList expected =
        exists(path) ? QStringList{QStringLiteral("Macros_Test.plist")} : QStringList{};
    EXPECT_EQ(entriesOf(dir), expected) << "a temporary file was left";
}

const SwapCase swapCases[] = {
    {"ExchangeAsRead", true, true, Meanwhile::Nothing, true},
    {"ExchangeSameBytesByRename", true, true, Meanwhile::SameBytesByRename, true},
    {"ExchangeChangedInPlace", true, true, Meanwhile::ChangedInPlace, false},
    {"ExchangeChangedByRename", true, true, Meanwhile::ChangedByRename, false},
    {"ExchangeRemoved", true, true, Meanwhile::Removed, false},
    {"ExchangeNewFile", true, false, Meanwhile::Nothing, true},
    {"ExchangeNewFileCreatedMeanwhile", true, false, Meanwhile::Created, false},
    {"FallbackAsRead", false, true, Meanwhile::Nothing, true},
    {"FallbackSameBytesByRename", false, true, Meanwhile::SameBytesByRename, true},
    {"FallbackChangedInPlace", false, true, Meanwhile::ChangedInPlace, false},
    {"FallbackChangedByRename", false, true, Meanwhile::ChangedByRename, false},
    {"FallbackRemoved", false, true, Meanwhile::Removed, false},
    {"FallbackNewFile", false, false, Meanwhile::Nothing, true},
    {"FallbackNewFileCreatedMeanwhile", false, false, Meanwhile::Created, false},
};

INSTANTIATE_TEST_SUITE_P(Table, AtomicFileSwap, ::testing::ValuesIn(swapCases),
                         [](const ::testing::TestParamInfo<SwapCase>& info) { return info.param.name; });

// Several files with their bases: when the second was changed meanwhile, the first, already exchanged, is
// exchanged back, and neither holds the writer's bytes.
TEST(AtomicFileSwapAll, ALaterChangedFilePutsTheEarlierOnesBack)
{
    for (const bool canExchange : {true, false}) {
        SCOPED_TRACE(canExchange ? "exchange" : "fallback");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string first = dir.filePath(QStringLiteral("a.plist")).toStdString();
        const std::string second = dir.filePath(QStringLiteral("b.plist")).toStdString();
        ASSERT_TRUE(AtomicFile::write(first, "old a"));
        ASSERT_TRUE(AtomicFile::write(second, "old b"));
        AtomicFile::Steps steps = AtomicFile::systemSteps();
        if (!canExchange)
            steps.exchange = [](const std::string&, const std::string&) { return ENOSYS; };
        steps.beforeSwap = [&] { ASSERT_TRUE(AtomicFile::write(second, "theirs b")); };
        const AtomicFile::Result result =
            AtomicFile::replaceAll({{first, "new a", AtomicFile::Basis::of("old a")},
                                    {second, "new b", AtomicFile::Basis::of("old b")}},
                                   steps);
        EXPECT_FALSE(result);
        EXPECT_TRUE(result.changed);
        EXPECT_EQ(readAll(first), "old a");
        EXPECT_EQ(readAll(second), "theirs b");
        EXPECT_EQ(entriesOf(dir), (QStringList{QStringLiteral("a.plist"), QStringLiteral("b.plist")}));
    }
}

} // namespace
