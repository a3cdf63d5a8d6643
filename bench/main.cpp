// ruvenka-bench: prints one "name: value" line per figure. Speed is measured here only, never in
// the tests.

#include <sys/resource.h>

#include <cstdio>

#include "BenchSections.h"

int main() {
    ruvenka::bench::benchAnalysis();
    ruvenka::bench::benchCharts();
    ruvenka::bench::benchEngines();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_resident_mib: %.1f\n", usage.ru_maxrss / 1024.0);
    return 0;
}
