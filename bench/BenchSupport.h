#pragma once
// What the benchmark's sections share: timing a piece of work at its least disturbed, and a large
// run played as the windows play it.

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "simulation/RunControl.h"
#include "simulation/RunRecords.h"
#include "simulation/fast/FastEngine.h"

namespace ruvenka::bench {

// The best of `repetitions` runs of `work`, in milliseconds: the figure least disturbed by other
// work.
template <class Work>
double bestMilliseconds(int repetitions, Work work) {
    double best = 0;
    for (int i = 0; i < repetitions; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        work();
        const double elapsed =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                .count();
        best = i == 0 ? elapsed : std::min(best, elapsed);
    }
    return best;
}

// The run of `settings` from `seed`, on every core with the best kernels.
inline RunRecords playedRun(const RunSettings& settings, std::uint32_t seed = 45296789) {
    RunRecords records;
    records.settings = settings;
    records.seed = seed;
    RunGate gate;
    playWindowRun(settings, seed, records.history, records.statistics, RunControlRef(gate));
    return records;
}

}  // namespace ruvenka::bench
