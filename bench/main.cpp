// ruvenka-bench: prints one "name: value" line per figure. Speed is measured here only, never in
// the tests.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "BenchSections.h"

namespace {

// Runs a section in a child process, so that its memory does not count in the peak the last
// section prints. Called while the process has no other thread.
void inChildProcess(void (*section)()) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        section();
        std::fflush(stdout);
        _exit(0);
    }
    if (child < 0) {
        section();
        return;
    }
    int status = 0;
    waitpid(child, &status, 0);
}

}  // namespace

int main() {
    // First, on a machine whose memory the other sections have not yet taken.
    inChildProcess(ruvenka::bench::benchLargeRun);
    inChildProcess(ruvenka::bench::benchWindows);
    ruvenka::bench::benchAnalysis();
    ruvenka::bench::benchTheory();
    ruvenka::bench::benchMachines();
    ruvenka::bench::benchCharts();
    ruvenka::bench::benchExport();
    // Last: its closing lines are the peak memory of the whole benchmark and the headline
    // figure, speedup_1_99_all_threads.
    ruvenka::bench::benchEngines();
    return 0;
}
