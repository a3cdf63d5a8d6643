// The large-run section of the benchmark: what the end of a 1/2 run of 10^9 spins (about 5 × 10^8
// wins) computes, per win for ShowResults' data (the fourteen figures, the three charts, the
// history list), and the money page's re-pricing of every streak when the continuation rate
// changes.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "BenchSections.h"

#include "analysis/money/BalanceAnalysis.h"
#include "analysis/results/ResultAnalysis.h"
#include "simulation/RunControl.h"
#include "simulation/fast/FastEngine.h"

namespace {

using namespace ruvenka;

// The best of three, in milliseconds: the figure least disturbed by other work.
template <class Work>
double bestOfThreeMilliseconds(Work work) {
    double best = 0;
    for (int i = 0; i < 3; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        work();
        const double elapsed =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                .count();
        best = i == 0 ? elapsed : std::min(best, elapsed);
    }
    return best;
}

}  // namespace

void ruvenka::bench::benchLargeRun() {
    RunRecords records;
    records.settings = {1, 2, 100'000, 10'000};
    records.seed = 45296789;
    RunGate gate;
    FastEngineOptions options;
    options.threads =
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, maxRunThreads);
    playFastRun(records.settings, records.seed, records.history, records.statistics, gate, options);
    const LocaleSeparators separators;
    const ChartControls controls{10, true, "1", "2"};
    const auto wins = static_cast<double>(records.statistics.totalWins);

    // Keeps the optimiser from dropping the results that are timed.
    volatile std::size_t sink = 0;
    const double showResults = bestOfThreeMilliseconds([&] {
        const SummaryFigures figures = summaryFigures(records.settings, records.statistics,
                                                      records.history.trialsBegun(), separators);
        const ResultCharts charts = resultCharts(records, controls, separators);
        const auto lines = fullHistoryListing(records.history, separators.group);
        sink = figures.totalSpins.size() + charts.chart1.bars.size() + lines.size();
    });

    // The streaks drawn once (untimed), then each change of the rate prices all of them again.
    BalanceAnalysis balance(records);
    balance.hitsPerDay(0.8L);
    int change = 0;
    const double reprice = bestOfThreeMilliseconds(
        [&] { sink = balance.hitsPerDay(++change % 2 == 0 ? 0.8L : 0.81L).size(); });
    std::printf("large_run_1_2_wins: %lld\n", static_cast<long long>(records.statistics.totalWins));
    std::printf("show_results_ns_per_win_1_2: %.3f\n", showResults * 1e6 / wins);
    std::printf("balance_reprice_5e8_ms: %.1f\n", reprice);
}
