#pragma once
// Chart1 "当選間回転数": the wins counted by the spins they took, one bar per number of spins
// (when the trial is shorter than the number of divisions) or per class of numbers, then the bar
// of the spins per trial itself and the no-hit bar "ﾉｰﾋｯﾄ"; and the cumulative percentage line.

#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

#include "analysis/charts/ChartBar.h"
#include "analysis/charts/GapTally.h"
#include "numbers/NumberFormat.h"
#include "simulation/RunRecords.h"

namespace ruvenka {

// The number of divisions brought into the spin edit's range 5..1000.
std::int32_t clampDivisions(std::int32_t divisions);

// One point of the cumulative line, at the position of its bar; its label is always empty.
struct CumulativePoint {
    double value = 0;
    // "##0.#%".
    std::string mark;
};

struct SpinsBetweenWinsChart {
    // Series2; marks "#,##0.###".
    std::vector<ChartBar> bars;
    // Series3, one point per bar, the last one the closing 100.
    std::vector<CumulativePoint> line;
};

// The class bounds bounds[0] .. bounds[d] of the classes mode (spinsPerTrial >= d, d already
// clamped). Class k holds the gaps g with bounds[k] <= g < bounds[k + 1], the first such k when
// the bounds do not ascend. 64-bit, since w * k and spinsPerTrial + 1 may pass 32 bits.
std::vector<std::int64_t> spinsBetweenWinsBounds(std::int32_t spinsPerTrial,
                                                 std::int32_t longestGap, std::int32_t divisions,
                                                 bool evenDivisions);

// divisions is SpinEdit1's value as read; it is clamped here. evenDivisions is CheckBox1. Throws
// JobCancelled once `stop` is requested.
SpinsBetweenWinsChart spinsBetweenWinsChart(const GapTally& gaps, std::int32_t spinsPerTrial,
                                            const RunStatistics& statistics, std::int32_t divisions,
                                            bool evenDivisions, const LocaleSeparators& separators,
                                            std::stop_token stop = {});

}  // namespace ruvenka
