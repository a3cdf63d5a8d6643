// The result analysis section of the benchmark: everything ShowResults needs after a large run.

#include <cstdio>

#include "BenchSections.h"
#include "BenchSupport.h"

#include "analysis/results/ResultAnalysis.h"
#include "simulation/ReferenceEngine.h"
#include "simulation/RunControl.h"

void ruvenka::bench::benchAnalysis() {
    // 1/2 with 2 * 10^7 spins: about 10^7 wins.
    RunRecords records;
    records.settings = {1, 2, 10'000, 2'000};
    RunGate gate;
    playReferenceRun(records.settings, 45296789, records.history, records.statistics, gate);
    const LocaleSeparators separators;
    const ChartControls controls{10, true, "1", "2"};

    // Keeps the optimiser from dropping the results that are timed.
    volatile std::size_t sink = 0;
    const double showResults = bestMilliseconds(5, [&] {
        const SummaryFigures figures = summaryFigures(records.settings, records.statistics,
                                                      records.history.trialsBegun(), separators);
        const ResultCharts charts = resultCharts(records, controls, separators);
        const auto lines = fullHistoryListing(records.history, separators.group);
        sink = figures.totalSpins.size() + charts.chart1.bars.size() + charts.chart3.bars.size() +
               lines.size();
    });
    // No entry matches, so the filter walks every entry of the run.
    const double gapFilterScan = bestMilliseconds(5, [&] {
        sink = filteredHistoryListing(records.history, HistoryFilterMode::gap, "1000000", "", ",")
                   .lines.size();
    });
    std::printf("analysis_1_2_wins: %lld\n", static_cast<long long>(records.statistics.totalWins));
    std::printf("analysis_show_results_1_2_ms: %.1f\n", showResults);
    std::printf("analysis_gap_filter_full_scan_1_2_ms: %.1f\n", gapFilterScan);
}
