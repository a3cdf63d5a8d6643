#pragma once
// The benchmark's sections. Each prints its own "name: value" lines.

namespace ruvenka::bench {

void benchAnalysis();
// Needs Qt: runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
void benchCharts();
void benchEngines();
void benchExport();
// Pricing large runs with machines.
void benchMachines();
void benchTheory();

}  // namespace ruvenka::bench
