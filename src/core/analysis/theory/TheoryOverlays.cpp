#include "analysis/theory/TheoryOverlays.h"

#include <algorithm>

#include "analysis/theory/Theory.h"
#include "analysis/theory/TheoryWinCounts.h"
#include "jobs/JobCancelled.h"

namespace ruvenka {

namespace {

// Chart1's bars: one per length below d spins a trial, else the classes, then the bar of
// lengths equal to the spins per trial; the no-hit bar last.
// Each bar's expected count is a closed form of up to some hundred microseconds: the stop is
// checked bar by bar.
std::vector<long double> spinsBetweenWinsCounts(const RunTheory& theory, const RunRecords& records,
                                                const ChartControls& controls,
                                                const std::stop_token& stop) {
    const std::int32_t spins = records.settings.spinsPerTrial;
    const std::int32_t d = clampDivisions(controls.divisions);
    std::vector<long double> counts;
    if (spins < d) {
        for (std::int64_t g = 1; g <= spins; ++g) {
            throwIfStopped(stop);
            counts.push_back(theory.expectedGaps(g, g));
        }
    } else {
        // Class k holds bounds[k] <= g < bounds[k + 1]. The bounds ascend but for bounds[0] = 1
        // and bounds[d] = spins + 1, which can only empty a class, so no two classes share a
        // length and the first-fit rule takes nothing away. A gap as long as the trial has its
        // own bar.
        const std::vector<std::int64_t> bounds =
            spinsBetweenWinsBounds(spins, records.statistics.longestGap, d, controls.evenDivisions);
        for (std::int32_t k = 0; k < d; ++k) {
            throwIfStopped(stop);
            counts.push_back(theory.expectedGaps(
                bounds[k], std::min<std::int64_t>(bounds[k + 1] - 1, spins - 1)));
        }
        counts.push_back(theory.expectedGaps(spins, spins));
    }
    counts.push_back(theory.expectedNoHitTrials());
    return counts;
}

// Chart1's line: the running expected total over the expected wins and no-hit trials, and the
// closing 100 at the no-hit bar.
std::vector<double> cumulativePercentages(const std::vector<long double>& counts,
                                          long double base) {
    std::vector<double> line;
    long double running = 0;
    for (std::size_t bar = 0; bar + 1 < counts.size(); ++bar) {
        running += counts[bar];
        line.push_back(base > 0.0L ? static_cast<double>(running / base * 100.0L) : 0.0);
    }
    line.push_back(100.0);
    return line;
}

// Chart2: bar k (1..10) holds b(k-1) < g <= b(k), bar 11 g > b10. Bounds that do not ascend are
// all at most 0 (a negative E), where no gap lies, so the first-fit rule takes nothing away.
std::array<double, 12> gapAgainstExpectationShares(const RunTheory& theory,
                                                   const ChartControls& controls,
                                                   const std::stop_token& stop) {
    const ExpectationBounds bounds = expectationBounds(
        controls.numeratorText, controls.denominatorText, controls.groupSeparator);
    // A bound may be the largest int64: b + 1 is taken only below the longest gap.
    const std::int64_t longest = theory.longestTrial();
    const auto lengthsAbove = [&](std::int64_t bound, std::int64_t last) {
        return bound >= longest ? 0.0L : theory.expectedGaps(bound + 1, last);
    };
    std::array<long double, 12> counts{};
    for (std::size_t bar = 1; bar <= 10; ++bar) {
        throwIfStopped(stop);
        counts[bar - 1] = lengthsAbove(bounds[bar - 1], bounds[bar]);
    }
    counts[10] = lengthsAbove(bounds[10], longest);
    counts[11] = theory.expectedNoHitTrials();

    long double sum = 0;
    for (const long double count : counts) {
        sum += count;
    }
    std::array<double, 12> shares{};
    for (std::size_t bar = 0; bar < counts.size(); ++bar) {
        shares[bar] = sum > 0.0L ? static_cast<double>(counts[bar] * 100.0L / sum) : 0.0;
    }
    return shares;
}

// Chart3: d classes of equal width from the fewest wins of any played trial, the last open.
std::vector<double> winsPerTrialCounts(const RunTheory& theory, const RunRecords& records,
                                       const ChartControls& controls, const std::stop_token& stop) {
    if (records.history.size() == 0) {
        return {};
    }
    const WinsPerTrialClasses classes = winsPerTrialClasses(records.statistics, controls.divisions);
    const std::int32_t d = classes.count;
    const WinCountLaw law(theory, stop);
    std::vector<double> counts;
    for (std::int32_t k = 0; k < d; ++k) {
        const std::int64_t first = classes.bound(k);
        const std::int64_t last = k == d - 1 ? theory.longestTrial() : classes.bound(k + 1) - 1;
        counts.push_back(static_cast<double>(law.expectedTrials(first, last)));
    }
    return counts;
}

}  // namespace

TheoryOverlays theoryOverlays(const RunRecords& records, const ChartControls& controls,
                              std::stop_token stop) {
    const std::optional<RunTheory> theory = RunTheory::of(records);
    if (!theory) {
        return {};
    }
    TheoryOverlays overlays;
    const std::vector<long double> chart1 =
        spinsBetweenWinsCounts(*theory, records, controls, stop);
    overlays.chart1Counts.assign(chart1.begin(), chart1.end());
    overlays.chart1Cumulative =
        cumulativePercentages(chart1, theory->expectedWins() + theory->expectedNoHitTrials());
    overlays.chart2Shares = gapAgainstExpectationShares(*theory, controls, stop);
    overlays.chart3Counts = winsPerTrialCounts(*theory, records, controls, stop);
    return overlays;
}

}  // namespace ruvenka
