#pragma once

#include <string>
#include <vector>

// Runs a program as its own process, as Branwick runs plister, for whole-process benchmarks.
class SpawnedProcess
{
public:
    // Runs command (program path first) with its output discarded and waits for it; its exit status, -1
    // when it could not start or did not exit normally.
    static int run(const std::vector<std::string>& command);
};
