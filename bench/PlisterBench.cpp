// One plister edit as Branwick runs it: a whole process, started and waited for. Beside it, the cost of
// starting processes that do no work, built the same way, so that the ratio shows what the edit adds.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace
{

// Runs program with args, output discarded, and waits for it; its exit status.
int runProcess(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& arg : command)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void runOrSkip(benchmark::State& state, const std::vector<std::string>& command, int expected)
{
    for (auto _ : state) {
        if (runProcess(command) != expected) {
            state.SkipWithError("unexpected exit status");
            return;
        }
    }
}

// A scratch copy of TeXShop's largest macro file in a new folder below parent.
class ScratchCopy
{
public:
    explicit ScratchCopy(const std::string& parent)
    {
        std::string folder = parent + "/plister-bench-XXXXXX";
        m_folder = mkdtemp(folder.data());
        m_file = m_folder + "/Macros_Latex.plist";
        std::ifstream in(BRANWICK_FIXTURES_DIR "/Macros_Latex.plist", std::ios::binary);
        std::ofstream out(m_file, std::ios::binary);
        out << in.rdbuf();
    }
    ~ScratchCopy()
    {
        std::remove(m_file.c_str());
        rmdir(m_folder.c_str());
    }
    const std::string& file() const { return m_file; }

private:
    std::string m_folder;
    std::string m_file;
};

void BM_DoNothingProcess(benchmark::State& state)
{
    runOrSkip(state, {BRANWICK_DO_NOTHING}, 0);
}
BENCHMARK(BM_DoNothingProcess)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The tool itself, ending at once (no arguments: one usage line, status 1).
void BM_PlisterWithoutArguments(benchmark::State& state)
{
    runOrSkip(state, {BRANWICK_PLISTER_TOOL}, 1);
}
BENCHMARK(BM_PlisterWithoutArguments)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void setStringOnMacrosLatex(benchmark::State& state, const std::string& parent)
{
    if (access(parent.c_str(), W_OK) != 0) {
        state.SkipWithError("no such folder");
        return;
    }
    const ScratchCopy copy(parent);
    int i = 0;
    for (auto _ : state) {
        const std::string value = (i++ % 2) ? "Program" : "Program (edited)";
        if (runProcess({BRANWICK_PLISTER_TOOL, "set", "string", value, copy.file(), "/submenu/0/name"}) !=
            0) {
            state.SkipWithError("plister failed");
            return;
        }
    }
}
// On disk, every edit waits for the file and its folder to be flushed (crash-safe replacement).
void BM_PlisterSetStringOnMacrosLatex_Disk(benchmark::State& state)
{
    setStringOnMacrosLatex(state, "/tmp");
}
BENCHMARK(BM_PlisterSetStringOnMacrosLatex_Disk)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// In memory, flushing costs nothing: what remains is the tool's own work.
void BM_PlisterSetStringOnMacrosLatex_Memory(benchmark::State& state)
{
    setStringOnMacrosLatex(state, "/dev/shm");
}
BENCHMARK(BM_PlisterSetStringOnMacrosLatex_Memory)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
