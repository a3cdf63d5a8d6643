#pragma once
// The benchmark's sections. Each prints its own "name: value" lines.

namespace ruvenka::bench {

void benchAnalysis();
void benchEngines();

}  // namespace ruvenka::bench
