// The machine section of the benchmark: pricing a large run with a machine's spec, every day's
// chains drawn, on every core.

#include <cstdio>

#include "BenchSections.h"
#include "BenchSupport.h"

#include "analysis/money/MachinePresets.h"
#include "analysis/money/MachinePricing.h"

namespace {

using namespace ruvenka;
using namespace ruvenka::bench;

// The best of three pricings of the run, in milliseconds.
double pricingMilliseconds(const RunRecords& records, const char* preset) {
    const MachineSpec spec = *findMachinePreset(preset)->spec;
    return bestMilliseconds(3, [&] {
        const MachineRunPrice run = priceMachineRun(records, spec, PlayConditions(), ",", {});
        if (!run.error.empty()) {
            std::printf("machine pricing failed: %s\n", run.error.c_str());
        }
    });
}

}  // namespace

void ruvenka::bench::benchMachines() {
    {
        // 10^9 spins at 1/319.7: about 3 * 10^6 first hits.
        const RunRecords records = playedRun({205, 65536, 10'000, 100'000});
        std::printf("machine_price_1_319_1e9_ms: %.1f\n",
                    pricingMilliseconds(records, "middle-st"));
    }
    {
        // 10^7 first hits at 1/99.9.
        const RunRecords records = playedRun({656, 65536, 10'000, 99'900});
        std::printf("machine_price_1_99_1e7wins: %lld\n",
                    static_cast<long long>(records.statistics.totalWins));
        std::printf("machine_price_1_99_1e7wins_ms: %.1f\n",
                    pricingMilliseconds(records, "amadeji-st-jitan"));
    }
}
