#include "analysis/charts/SpinsBetweenWinsChart.h"

#include <algorithm>

#include "analysis/charts/MarkFormat.h"
#include "jobs/JobCancelled.h"

namespace ruvenka {

namespace {

// Adds bars with their cumulative points: running total ÷ (totalWins + noHitTrials) × 100.
class BarsWithCumulativeLine {
  public:
    BarsWithCumulativeLine(SpinsBetweenWinsChart& chart, const RunStatistics& statistics,
                           const LocaleSeparators& separators)
        : chart_(chart),
          base_(statistics.totalWins + statistics.noHitTrials),
          separators_(separators) {}

    void addBar(std::int64_t value, std::string label) {
        chart_.bars.push_back({value, std::move(label), valueMark(value, separators_)});
        running_ += value;
        // With no trial played there is nothing to accumulate: the line stays at 0.
        const double percent =
            base_ == 0 ? 0.0 : static_cast<double>(running_) / static_cast<double>(base_) * 100.0;
        addPoint(percent);
    }

    void addNoHitBar(std::int32_t noHitTrials) {
        chart_.bars.push_back({noHitTrials, "ﾉｰﾋｯﾄ", valueMark(noHitTrials, separators_)});
        addPoint(100.0);
    }

  private:
    void addPoint(double value) { chart_.line.push_back({value, percentMark(value, separators_)}); }

    SpinsBetweenWinsChart& chart_;
    std::int64_t base_;
    const LocaleSeparators& separators_;
    std::int64_t running_ = 0;
};

std::string classLabel(std::int64_t first, std::int64_t last) {
    return std::to_string(first) + "～\r\n" + std::to_string(last);
}

// For every stretch between two neighbouring distinct bounds, the first class that holds it
// (-1 when none does): the first-fit rule resolved once per stretch instead of once per gap, so
// it also holds for bounds that do not ascend.
struct FirstFitTable {
    std::vector<std::int64_t> breakpoints;
    std::vector<std::int32_t> classOfStretch;

    explicit FirstFitTable(const std::vector<std::int64_t>& bounds) : breakpoints(bounds) {
        std::sort(breakpoints.begin(), breakpoints.end());
        breakpoints.erase(std::unique(breakpoints.begin(), breakpoints.end()), breakpoints.end());
        classOfStretch.assign(breakpoints.size(), -1);
        const auto indexOf = [this](std::int64_t bound) {
            return std::lower_bound(breakpoints.begin(), breakpoints.end(), bound) -
                   breakpoints.begin();
        };
        for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
            for (auto i = indexOf(bounds[k]); i < indexOf(bounds[k + 1]); ++i) {
                if (classOfStretch[i] < 0) {
                    classOfStretch[i] = static_cast<std::int32_t>(k);
                }
            }
        }
    }

    std::int32_t classOf(std::int64_t gap) const {
        const auto above = std::upper_bound(breakpoints.begin(), breakpoints.end(), gap);
        return above == breakpoints.begin() ? -1 : classOfStretch[above - breakpoints.begin() - 1];
    }
};

}  // namespace

std::int32_t clampDivisions(std::int32_t divisions) {
    return std::clamp(divisions, 5, 1000);
}

std::vector<std::int64_t> spinsBetweenWinsBounds(std::int32_t spinsPerTrial,
                                                 std::int32_t longestGap, std::int32_t divisions,
                                                 bool evenDivisions) {
    const std::int32_t d = clampDivisions(divisions);
    std::int64_t width = std::int64_t{spinsPerTrial} / d;
    if (!evenDivisions && 8 * width > longestGap) {
        // A fitted width of 0 (a longest gap far below d) would give classes whose labels run
        // backwards; one spin per class shows those short gaps plainly.
        width = std::max<std::int64_t>((std::int64_t{longestGap} / 8 * 10) / d, 1);
    }
    std::vector<std::int64_t> bounds(d + 1);
    for (std::int32_t k = 1; k <= d; ++k) {
        bounds[k] = width * k;
    }
    bounds[d - 1] = std::max<std::int64_t>(bounds[d - 1], longestGap);
    bounds[0] = 1;
    bounds[d] = std::int64_t{spinsPerTrial} + 1;
    return bounds;
}

SpinsBetweenWinsChart spinsBetweenWinsChart(const GapTally& gaps, std::int32_t spinsPerTrial,
                                            const RunStatistics& statistics, std::int32_t divisions,
                                            bool evenDivisions, const LocaleSeparators& separators,
                                            std::stop_token stop) {
    const std::int32_t d = clampDivisions(divisions);
    SpinsBetweenWinsChart chart;
    StopCheck check(std::move(stop));
    BarsWithCumulativeLine builder(chart, statistics, separators);

    if (spinsPerTrial < d) {
        // One bar per number of spins. Here and below, gaps outside 1..spinsPerTrial cannot occur
        // and are left out rather than counted anywhere.
        std::vector<std::int64_t> counts(std::max(spinsPerTrial, 0) + 1, 0);
        for (const GapCount& gap : gaps.counts()) {
            check.tick();
            if (gap.gap >= 1 && gap.gap <= spinsPerTrial) {
                counts[gap.gap] += gap.count;
            }
        }
        for (std::int32_t spins = 1; spins <= spinsPerTrial; ++spins) {
            builder.addBar(counts[spins], std::to_string(spins));
        }
    } else {
        const std::vector<std::int64_t> bounds =
            spinsBetweenWinsBounds(spinsPerTrial, statistics.longestGap, d, evenDivisions);
        const FirstFitTable table(bounds);
        // counts[d] is the bar of gaps equal to spinsPerTrial.
        std::vector<std::int64_t> counts(d + 1, 0);
        for (const GapCount& gap : gaps.counts()) {
            // A class search costs some tens of nanoseconds.
            check.tick(16);
            if (gap.gap == spinsPerTrial) {
                counts[d] += gap.count;
            } else if (gap.gap >= 1 && gap.gap < spinsPerTrial) {
                // Always found: bounds[0] = 1 <= gap < spinsPerTrial + 1 = bounds[d].
                counts[table.classOf(gap.gap)] += gap.count;
            }
        }
        for (std::int32_t k = 0; k < d; ++k) {
            builder.addBar(counts[k], classLabel(bounds[k], bounds[k + 1] - 1));
        }
        builder.addBar(counts[d], std::to_string(spinsPerTrial));
    }
    builder.addNoHitBar(statistics.noHitTrials);
    return chart;
}

}  // namespace ruvenka
