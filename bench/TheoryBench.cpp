// The theory section of the benchmark: everything the chart overlays and the 詳細分析 window
// compute after a run of 10^9 spins at 1/99, its money included.

#include <cstdio>
#include <optional>

#include "BenchSections.h"
#include "BenchSupport.h"

#include "analysis/drought/DroughtAnalysis.h"
#include "analysis/money/BalanceAnalysis.h"
#include "analysis/theory/TheoryOverlays.h"

void ruvenka::bench::benchTheory() {
    // 10,000 spins a day for 100,000 days at 1/99: about 10^7 wins.
    const RunRecords records = playedRun({1, 99, 10'000, 100'000});
    const LocaleSeparators separators;
    const ChartControls controls{10, true, "1", "99"};

    // Keeps the optimiser from dropping the results that are timed.
    volatile std::size_t sink = 0;
    const double overlays = bestMilliseconds(5, [&] {
        const TheoryOverlays theory = theoryOverlays(records, controls);
        sink = theory.chart1Counts.size() + theory.chart3Counts.size();
    });
    // The window's figures from the run's records alone, its own gap tally included, and one
    // look-up.
    const double drought = bestMilliseconds(5, [&] {
        const DroughtAnalysis analysis(records, GapTally(records.history));
        const DroughtReport report = analysis.report(separators);
        const DroughtLookup lookup = analysis.lookup("500", separators);
        sink = report.sections.size() + lookup.run.percent.size();
    });
    // The money page: the first look at it after the run (its analysis, the streak draws of
    // every win at 80 %), then what one input change recomputes, every figure and both charts'
    // data. The continuation rate alternates, so that each change draws every streak again, the
    // dearest change there is.
    std::optional<BalanceAnalysis> balance;
    BalanceInputs balanceInputs;
    balanceInputs.continuation = 0.8L;
    const double balanceFirst = bestMilliseconds(5, [&] {
        balance.emplace(records);
        sink = balance->report(balanceInputs, separators).cumulative.size();
    });
    int change = 0;
    const double balanceChange = bestMilliseconds(5, [&] {
        balanceInputs.continuation = ++change % 2 == 0 ? 0.8L : 0.81L;
        const BalanceReport report = balance->report(balanceInputs, separators);
        sink = report.spread.size() + report.cumulative.size() + report.figures.balance.size();
    });
    std::printf("theory_1_99_wins: %lld\n", static_cast<long long>(records.statistics.totalWins));
    std::printf("theory_overlays_1_99_ms: %.1f\n", overlays);
    std::printf("drought_analysis_1_99_ms: %.1f\n", drought);
    std::printf("balance_first_look_1_99_ms: %.1f\n", balanceFirst);
    std::printf("balance_1_99_ms: %.1f\n", balanceChange);
}
