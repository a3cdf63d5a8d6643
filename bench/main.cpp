// ruvenka-bench: prints one "name: value" line per figure. Speed is measured here only, never in
// the tests. With section names as arguments (large-run, windows, analysis, theory, machines,
// charts, export, cli, engines) it runs only those, so that one figure can be measured again
// without the others' minutes.

#include <cstdio>
#include <cstring>
#include <span>

#include <sys/wait.h>
#include <unistd.h>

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

void largeRunInChild() {
    inChildProcess(ruvenka::bench::benchLargeRun);
}

void windowsInChild() {
    inChildProcess(ruvenka::bench::benchWindows);
}

struct Section {
    const char* name;
    void (*run)();
};

// In the order of a full run. The large run first, on a machine whose memory the other sections
// have not yet taken; engines last: its closing lines are the peak memory of the whole benchmark
// and the headline figure, speedup_1_99_all_threads.
constexpr Section sections[] = {
    {"large-run", largeRunInChild},
    {"windows", windowsInChild},
    {"analysis", ruvenka::bench::benchAnalysis},
    {"theory", ruvenka::bench::benchTheory},
    {"machines", ruvenka::bench::benchMachines},
    {"charts", ruvenka::bench::benchCharts},
    {"export", ruvenka::bench::benchExport},
    {"cli", ruvenka::bench::benchCommandLine},
    {"engines", ruvenka::bench::benchEngines},
};

bool chosen(const char* name, std::span<char*> arguments) {
    if (arguments.empty()) {
        return true;
    }
    for (const char* argument : arguments) {
        if (std::strcmp(argument, name) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::span<char*> arguments(argv + 1, static_cast<std::size_t>(argc - 1));
    for (const char* argument : arguments) {
        bool known = false;
        for (const Section& section : sections) {
            known = known || std::strcmp(argument, section.name) == 0;
        }
        if (!known) {
            std::fprintf(stderr, "unknown section: %s\n", argument);
            return 2;
        }
    }
    for (const Section& section : sections) {
        if (chosen(section.name, arguments)) {
            section.run();
        }
    }
    return 0;
}
