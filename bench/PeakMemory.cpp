// Runs a command and writes its peak resident memory (KiB) into a file. Linux keeps a process's peak across
// exec, so a program started straight from a large benchmark would show the benchmark's own memory; started
// from this small, statically linked process, it shows only its own.
//   peak_memory OUT_FILE PROGRAM [ARG...]      exit status: the program's, or 127 when it cannot run
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: peak_memory OUT_FILE PROGRAM [ARG...]\n");
        return 2;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return 127;
    if (FILE* out = std::fopen(argv[1], "w")) {
        std::fprintf(out, "%ld\n", usage.ru_maxrss);
        std::fclose(out);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
}
