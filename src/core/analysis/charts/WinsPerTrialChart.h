#pragma once
// Chart3 "一試行における当選回数": the trials counted by their number of wins in d classes
// from the fewest wins of any played trial upwards.

#include <cstdint>
#include <stop_token>
#include <vector>

#include "analysis/charts/ChartBar.h"
#include "numbers/NumberFormat.h"
#include "simulation/RunRecords.h"

namespace ruvenka {

// Chart3's classes: `count` of equal width from the fewest wins of any played trial (0 when some
// trial had no win), the last one open upwards; they end above statistics.mostWins.
struct WinsPerTrialClasses {
    std::int32_t count = 0;
    // 64-bit: first + k * width passes 32 bits for runs of over 2^31 wins in a trial.
    std::int64_t first = 0;
    std::int64_t width = 1;

    // The lower bound of class k; bound(count) ends the last class's label.
    std::int64_t bound(std::int32_t k) const { return first + k * width; }
};

// divisions is SpinEdit1's value as read; it is clamped here.
WinsPerTrialClasses winsPerTrialClasses(const RunStatistics& statistics, std::int32_t divisions);

struct WinsPerTrialChart {
    // BarSeries1: d bars, or none when the history holds no trial; marks "#,##0.###".
    std::vector<ChartBar> bars;
};

// The trials counted in winsPerTrialClasses(statistics, divisions), so that every played trial is
// in a bar. Only trials that began are counted: the empty records that a stop leaves behind were
// never played. Throws JobCancelled once `stop` is requested.
WinsPerTrialChart winsPerTrialChart(const WinHistory& history, const RunStatistics& statistics,
                                    std::int32_t divisions, const LocaleSeparators& separators,
                                    std::stop_token stop = {});

}  // namespace ruvenka
