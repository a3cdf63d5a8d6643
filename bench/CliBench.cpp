// The command-line section: ruvenka-cli run as a user runs it, a child process printing the
// figures of a 1/99 run of 10^9 spins, timed from its start to its exit.

#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <chrono>
#include <cstdio>

#include "BenchSections.h"

extern char** environ;

namespace ruvenka::bench {

void benchCommandLine() {
    const char* arguments[] = {RUVENKA_CLI_PATH, "run",   "--odds", "1/99",     "--spins", "100000",
                               "--days",         "10000", "--seed", "45296789", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The figures themselves are not the benchmark's output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::fflush(stdout);
    const auto begin = std::chrono::steady_clock::now();
    pid_t child = 0;
    int status = -1;
    if (posix_spawn(&child, arguments[0], &actions, nullptr, const_cast<char**>(arguments),
                    environ) == 0) {
        waitpid(child, &status, 0);
    }
    const double elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    posix_spawn_file_actions_destroy(&actions);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        std::printf("cli_run_1_99_1e9_ms: %.0f\n", elapsed);
    } else {
        std::printf("cli_run_1_99_1e9_ms: failed\n");
    }
}

}  // namespace ruvenka::bench
