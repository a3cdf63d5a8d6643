// The large-run section of the benchmark: what the end of a 1/2 run of 10^9 spins (about 5 × 10^8
// wins) computes, per win for ShowResults' data (the fourteen figures, the three charts, the
// history list), the money page's first pricing (every streak drawn) and its re-pricing of every
// streak when the continuation rate changes.

#include <cstdio>
#include <optional>

#include "BenchSections.h"
#include "BenchSupport.h"

#include "analysis/money/BalanceAnalysis.h"
#include "analysis/results/ResultAnalysis.h"

void ruvenka::bench::benchLargeRun() {
    const RunRecords records = playedRun({1, 2, 100'000, 10'000});
    const LocaleSeparators separators;
    const ChartControls controls{10, true, "1", "2"};
    const auto wins = static_cast<double>(records.statistics.totalWins);

    // Keeps the optimiser from dropping the results that are timed.
    volatile std::size_t sink = 0;
    const double showResults = bestMilliseconds(3, [&] {
        const SummaryFigures figures = summaryFigures(records.settings, records.statistics,
                                                      records.history.trialsBegun(), separators);
        const ResultCharts charts = resultCharts(records, controls, separators);
        const auto lines = fullHistoryListing(records.history, separators.group);
        sink = figures.totalSpins.size() + charts.chart1.bars.size() + lines.size();
    });

    // The streaks drawn once with the first pricing, then each change of the rate prices all of
    // them again.
    std::optional<BalanceAnalysis> balance;
    const double firstPricing = bestMilliseconds(1, [&] {
        balance.emplace(records);
        sink = balance->hitsPerDay(0.8L).size();
    });
    int change = 0;
    const double reprice = bestMilliseconds(
        3, [&] { sink = balance->hitsPerDay(++change % 2 == 0 ? 0.8L : 0.81L).size(); });
    std::printf("large_run_1_2_wins: %lld\n", static_cast<long long>(records.statistics.totalWins));
    std::printf("show_results_ns_per_win_1_2: %.3f\n", showResults * 1e6 / wins);
    std::printf("balance_first_pricing_5e8_ms: %.1f\n", firstPricing);
    std::printf("balance_reprice_5e8_ms: %.1f\n", reprice);
}
