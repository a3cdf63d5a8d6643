#pragma once
// Chart3 "一試行における当選回数": the trials counted by their number of wins in d classes
// from the fewest wins of any played trial upwards.

#include <cstdint>
#include <vector>

#include "analysis/ChartBar.h"
#include "numbers/NumberFormat.h"
#include "simulation/RunRecords.h"

namespace ruvenka {

struct WinsPerTrialChart {
    // BarSeries1: d bars, or none when the history holds no trial; marks "#,##0.###".
    std::vector<ChartBar> bars;
};

// divisions is SpinEdit1's value as read; it is clamped here. Only trials that began are counted:
// the empty records that a stop leaves behind were never played. The first class starts at the
// fewest wins of any played trial (0 when some trial had no win), so every played trial is in a
// bar; the classes end above statistics.mostWins.
WinsPerTrialChart winsPerTrialChart(const WinHistory& history, const RunStatistics& statistics,
                                    std::int32_t divisions, const LocaleSeparators& separators);

}  // namespace ruvenka
