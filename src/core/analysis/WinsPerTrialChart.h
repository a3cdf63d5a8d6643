#pragma once
// Chart3 "一試行における当選回数": the trials counted by their number of wins in d classes
// from fewestWins upwards.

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
// the empty records that a stop leaves behind were never played. A trial with fewer wins than
// fewestWins falls in no class.
WinsPerTrialChart winsPerTrialChart(const WinHistory& history, std::int32_t mostWins,
                                    std::int32_t fewestWins, std::int32_t divisions,
                                    const LocaleSeparators& separators);

}  // namespace ruvenka
