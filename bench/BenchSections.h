#pragma once
// The benchmark's sections. Each prints its own "name: value" lines.

namespace ruvenka::bench {

void benchAnalysis();
// Needs Qt: runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
void benchCharts();
// ruvenka-cli run as a child process: 10^9 spins at 1/99 and their figures.
void benchCommandLine();
void benchEngines();
void benchExport();
// Pricing large runs with machines.
void benchMachines();
// A 1/2 run of 10^9 spins: ShowResults' data per win and the money page's re-pricing.
void benchLargeRun();
void benchTheory();
// Needs Qt: the real windows from Start to every view drawn for a run of 10^9 spins; first in its
// process, so that its first run is the process's.
void benchWindows();

}  // namespace ruvenka::bench
