// The engines' section of the benchmark: fixed runs played through each engine.

#include <chrono>
#include <cstdio>
#include <string>

#include "BenchSections.h"

#include "simulation/ReferenceEngine.h"
#include "simulation/RunControl.h"

namespace {

using namespace ruvenka;

struct Case {
    std::string name;
    RunSettings settings;
};

double playSeconds(const RunSettings& settings) {
    WinHistory history;
    RunStatistics statistics;
    RunGate gate;
    const auto begin = std::chrono::steady_clock::now();
    playReferenceRun(settings, 45296789, history, statistics, gate);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - begin;
    return elapsed.count();
}

}  // namespace

void ruvenka::bench::benchEngines() {
    const Case cases[] = {
        {"1_99", {1, 99, 10'000, 100'000}},
        {"1_2", {1, 2, 10'000, 10'000}},
    };
    for (const Case& c : cases) {
        const double seconds = playSeconds(c.settings);
        const double spins = double(c.settings.spinsPerTrial) * c.settings.trialCount;
        std::printf("reference_%s_seconds: %.3f\n", c.name.c_str(), seconds);
        std::printf("reference_%s_spins_per_second: %.4g\n", c.name.c_str(), spins / seconds);
    }
}
