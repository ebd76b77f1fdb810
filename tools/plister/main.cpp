#include "PlisterBatch.h"
#include "PlisterCommand.h"
#include "platform/AtomicFile.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{

// Branwick looks for the word "batch" in this line before it sends several commands in one run.
const char* const versionLine = "plister (Branwick) 0.2 batch";

std::string oneLine(std::string text)
{
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

int runBatch(const std::string& program, const std::vector<std::string>& args)
{
    if (args.size() != 2) {
        std::fprintf(stderr,
                     "plister: batch takes one argument, a file of commands or - for standard input\n");
        return 1;
    }
    std::string text;
    if (args[1] == "-") {
        char buffer[65536];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
            text.append(buffer, n);
        if (std::ferror(stdin)) {
            std::fprintf(stderr, "plister: cannot read the commands from standard input\n");
            return 1;
        }
    } else if (auto read = AtomicFile::read(args[1], text); !read) {
        std::fprintf(stderr, "plister: %s\n", oneLine(read.error).c_str());
        return 1;
    }
    const PlisterBatch::Result result = PlisterBatch::run(program, text);
    if (result)
        return 0;
    const PlisterBatch::Failure& failure = result.failure;
    if (failure.command == 0) {
        std::fprintf(stderr, "plister: %s\n", oneLine(failure.reason).c_str());
    } else {
        std::fprintf(stderr, "plister: command %zu failed: %s\n%s\n", failure.command,
                     oneLine(failure.reason).c_str(), failure.display.c_str());
    }
    return 1;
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
    const PlisterCommand::Result result = PlisterCommand::run(args);
    if (result)
        return 0;
    std::fprintf(stderr, "plister: %s\n", oneLine(result.error).c_str());
    return 1;
}
