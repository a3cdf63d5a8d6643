#pragma once
// A real run's records, played by the fast engine from a seed, for the tests that price or analyse
// a whole run.

#include <cstdint>

#include "simulation/RunControl.h"
#include "simulation/RunRecords.h"
#include "simulation/fast/FastEngine.h"

namespace ruvenka::testing {

inline RunRecords playedRun(const RunSettings& settings, std::uint32_t seed) {
    RunRecords records;
    records.settings = settings;
    records.seed = seed;
    RunGate gate;
    playFastRun(settings, seed, records.history, records.statistics, gate);
    return records;
}

}  // namespace ruvenka::testing
