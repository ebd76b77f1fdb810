#include "PlisterBatch.h"
#include "PlisterCommand.h"
#include "ShownText.h"
#include "platform/AtomicFile.h"
#include "platform/FileLock.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// Branwick looks for the words after the version before it relies on a feature: "batch" (several commands
// in one run), "if-sha256" (change only an unchanged file), "end" (a batch's closing line), "lock".
const char* const versionLine = "plister (Branwick) 0.3 batch if-sha256 end lock";

// Exit statuses: a file was changed since its caller read it (if-sha256), apart from all other failures.
constexpr int failedStatus = 1;
constexpr int staleStatus = 3;

// How long to wait for another writer: BRANWICK_LOCK_TIMEOUT_MS milliseconds when set to a number (tests
// shorten it), else the default.
int lockTimeoutMs()
{
    const char* value = std::getenv("BRANWICK_LOCK_TIMEOUT_MS");
    if (!value || !*value)
        return FileLock::defaultTimeoutMs;
    char* end = nullptr;
    const long ms = std::strtol(value, &end, 10);
    if (*end != '\0' || ms < 0 || ms > 3600000)
        return FileLock::defaultTimeoutMs;
    return static_cast<int>(ms);
}

// The system calls that put written files in place. With BRANWICK_PLISTER_STOP_BEFORE_SWAP=1 (tests only)
// the tool stops itself (SIGSTOP) once its files are ready and locked, so that a test can change a file
// behind the lock before it continues the tool.
AtomicFile::Steps writeSteps()
{
    AtomicFile::Steps steps = AtomicFile::systemSteps();
    const char* stop = std::getenv("BRANWICK_PLISTER_STOP_BEFORE_SWAP");
    if (stop && std::string(stop) == "1")
        steps.beforeSwap = [] { std::raise(SIGSTOP); };
    return steps;
}

std::string oneLine(std::string text)
{
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

// A message as printed: a text longer than a person reads (a huge argument named in it) is cut short and
// escaped, so that it cannot flood standard error; shorter ones stay as they are.
std::string printed(const std::string& text)
{
    constexpr std::size_t limit = 4000;
    return text.size() > limit ? ShownText::of(text, limit) : text;
}

int runBatch(const std::string& program, const std::vector<std::string>& args)
{
    if (args.size() != 2) {
        std::fprintf(stderr,
                     "plister: batch takes one argument, a file of commands or - for standard input\n");
        return failedStatus;
    }
    std::string text;
    if (args[1] == "-") {
        char buffer[65536];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
            text.append(buffer, n);
        if (std::ferror(stdin)) {
            std::fprintf(stderr, "plister: cannot read the commands from standard input\n");
            return failedStatus;
        }
    } else if (auto read = AtomicFile::read(args[1], text); !read) {
        std::fprintf(stderr, "plister: %s\n", oneLine(read.error).c_str());
        return failedStatus;
    }
    // A batch piped in may be cut short by its writer's death: only its closing line shows it whole.
    const auto end = args[1] == "-" ? PlisterBatch::End::Required : PlisterBatch::End::Optional;
    const PlisterBatch::Result result = PlisterBatch::run(program, text, end, lockTimeoutMs(), writeSteps());
    if (result)
        return 0;
    const PlisterBatch::Failure& failure = result.failure;
    if (failure.command == 0) {
        std::fprintf(stderr, "plister: %s\n", printed(oneLine(failure.reason)).c_str());
    } else {
        std::fprintf(stderr, "plister: command %zu failed: %s\n%s\n", failure.command,
                     printed(oneLine(failure.reason)).c_str(), printed(failure.display).c_str());
    }
    return failure.stale ? staleStatus : failedStatus;
}

} // namespace

// Success prints nothing: callers take any output at all as the failure's description.
int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("%s\n", versionLine);
        return 0;
    }
    if (!args.empty() && args[0] == "batch")
        return runBatch(argc > 0 ? argv[0] : "plister", args);
    const PlisterCommand::Result result = PlisterCommand::run(args, lockTimeoutMs(), writeSteps());
    if (result)
        return 0;
    std::fprintf(stderr, "plister: %s\n", printed(oneLine(result.error)).c_str());
    return result.stale ? staleStatus : failedStatus;
}
