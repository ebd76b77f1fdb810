// Replays the kept fuzzing corpus (fuzz/corpus/<path>/) through the same entry functions as the libFuzzer
// harnesses: every input that once broke an invariant, and the seeds, must keep every invariant.
#include "FuzzEntries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdlib.h>

namespace
{

namespace fs = std::filesystem;

// Each name is both a corpus subfolder and the key that picks the entry function in the test
// below; any name other than the first two goes to the plister entry.
const char* const entries[] = {"macro_check", "drop", "plister"};

struct CorpusFile {
    std::string entry;
    fs::path path;
};

// gtest finds this by argument-dependent lookup, so a failing case prints as entry/filename rather
// than its raw fields.
void PrintTo(const CorpusFile& file, std::ostream* os)
{
    *os << file.entry << "/" << file.path.filename().string();
}

std::vector<CorpusFile> corpusFiles()
{
    std::vector<CorpusFile> files;
    for (const char* entry : entries) {
        const fs::path folder = fs::path(BRANWICK_FUZZ_CORPUS) / entry;
        // A missing folder sets this error code instead of throwing and yields no files; the last
        // test reports such an entry.
        std::error_code missing;
        for (const fs::directory_entry& file : fs::directory_iterator(folder, missing)) {
            if (file.is_regular_file())
                files.push_back({entry, file.path()});
        }
    }
    // Sorting by path keeps the parameter order, and so the test names, the same whatever order
    // the directory lists files in.
    std::sort(files.begin(), files.end(),
              [](const CorpusFile& a, const CorpusFile& b) { return a.path < b.path; });
    return files;
}

std::string testName(const testing::TestParamInfo<CorpusFile>& info)
{
    std::string name = info.param.entry + "_" + info.param.path.filename().string();
    // gtest names allow only letters, digits and underscores, so drop plus crash-1.plist becomes
    // drop_crash_1_plist.
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// A private folder for the files the drop and plister paths write.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "branwick-replay-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place; on failure m_path stays empty, which the test
        // asserts against.
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            fs::remove_all(m_path, ignored);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace

class CorpusReplay : public testing::TestWithParam<CorpusFile>
{
};

TEST_P(CorpusReplay, KeepsEveryInvariant)
{
    std::ifstream in(GetParam().path, std::ios::binary);
    ASSERT_TRUE(in) << GetParam().path;
    const std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A fresh folder for each input, removed when the test ends, so files one replay writes cannot
    // reach the next.
    const ScratchFolder scratch;
    ASSERT_FALSE(scratch.path().empty());
    std::string problem;
    if (GetParam().entry == "macro_check")
        problem = FuzzEntries::macroCheck(data);
    else if (GetParam().entry == "drop")
        problem = FuzzEntries::drop(data, scratch.path());
    else
        problem = FuzzEntries::plisterCommand(data, scratch.path());
    // An entry reports a broken invariant as a non-empty string, which this comparison prints.
    EXPECT_EQ(problem, "");
}

INSTANTIATE_TEST_SUITE_P(FuzzCorpus, CorpusReplay, testing::ValuesIn(corpusFiles()), testName);

TEST(FuzzCorpus, HoldsInputsForEveryPath)
{
    // An empty or missing folder would give the parameterized suite no cases and no failure, so
    // each entry must have at least one input.
    for (const char* entry : entries) {
        const auto files = corpusFiles();
        EXPECT_TRUE(
            std::any_of(files.begin(), files.end(), [&](const CorpusFile& f) { return f.entry == entry; }))
            << "no input in " << BRANWICK_FUZZ_CORPUS << "/" << entry;
    }
}
