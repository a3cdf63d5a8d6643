// ruvenka-bench: prints one "name: value" line per figure. Speed is measured here only, never in
// the tests.

#include "BenchSections.h"

int main() {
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
