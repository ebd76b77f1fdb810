#include "PlisterCommand.h"

#include <cstdio>
#include <string>
#include <vector>

// Success prints nothing: callers take any output at all as the failure's description.
int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const PlisterCommand::Result result = PlisterCommand::run(args);
    if (result)
        return 0;
    std::string line = result.error;
    for (char& c : line) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    std::fprintf(stderr, "plister: %s\n", line.c_str());
    return 1;
}
