#pragma once
// The expected values drawn over the three result charts, one per bar, with each chart's bars
// formed exactly as the chart forms them (the same bounds, the same first-fit rule, the same
// no-hit bar), so that a window draws each value over its bar.

#include <array>
#include <stop_token>
#include <string_view>
#include <vector>

#include "analysis/results/ResultAnalysis.h"
#include "simulation/RunRecords.h"

namespace ruvenka {

// The caption each chart shows while its overlay does.
inline constexpr std::string_view theoryOverlayCaption = "点線：理論値";

struct TheoryOverlays {
    // Chart1: the expected count of each bar of Series2, the no-hit bar last, and the expected
    // cumulative percentage at each point of Series3, the closing 100 last.
    std::vector<double> chart1Counts;
    std::vector<double> chart1Cumulative;
    // Chart2: the expected share in percent of each of the twelve bars of Series4.
    std::array<double, 12> chart2Shares{};
    // Chart3: the expected number of trials in each class of BarSeries1.
    std::vector<double> chart3Counts;

    // No overlay at all: the settings hold no probability.
    bool empty() const { return chart1Counts.empty(); }
};

// For the run's records and the controls DrawCharts reads (the same as for resultCharts()).
// Throws JobCancelled once `stop` is requested.
TheoryOverlays theoryOverlays(const RunRecords& records, const ChartControls& controls,
                              std::stop_token stop = {});

}  // namespace ruvenka
