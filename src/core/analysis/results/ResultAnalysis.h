#pragma once
// Result analysis: everything the main window shows once a run has ended, computed from the run
// records without any GUI toolkit. Each function returns plain data (label texts, chart bars
// with their labels and mark texts, list lines) that a window only copies into its controls.
// The charts share one pass over the history's gaps (GapTally), which the windows share in turn
// with the drought page (RunGapTally); the history listing stops at its line limit without
// walking the rest of the run, so all of it is bounded by the size of the result rather than by
// the number of wins times the number of divisions.
//
// Inside, in results/: SummaryFigures (the left column's fourteen figures) and, here,
// resultCharts(), what DrawCharts needs in one call. The charts themselves are built in charts/
// and the history list in listing/, whose headers are included below.

#include <stop_token>
#include <string>
#include <string_view>

#include "analysis/charts/GapAgainstExpectationChart.h"
#include "analysis/charts/MarkFormat.h"
#include "analysis/charts/SpinsBetweenWinsChart.h"
#include "analysis/charts/WinsPerTrialChart.h"
#include "analysis/listing/HistoryListing.h"
#include "analysis/results/SummaryFigures.h"
#include "numbers/NumberFormat.h"
#include "simulation/RunRecords.h"

namespace ruvenka {

// Label13 while the end of a run is analysed: the figures, the charts and the list still to come.
inline constexpr std::string_view tallyingCaption = "集計中…";
// When a part of the analysis (figures, charts, list, overlays) cannot get its memory; the rest of
// the window goes on.
inline constexpr std::string_view analysisOutOfMemoryMessage =
    "メモリが不足したため、結果の一部を集計できませんでした";

// What DrawCharts reads from its controls when it runs.
struct ChartControls {
    // SpinEdit1's value as read, not yet brought into 5..1000.
    std::int32_t divisions = 10;
    // CheckBox1 "グラフ表示を均等割りにする".
    bool evenDivisions = true;
    // The texts of Edit1 (numerator) and Edit2 (denominator) as they stand, and the locale's
    // group separator with which Start reads them.
    std::string numeratorText;
    std::string denominatorText;
    std::string groupSeparator = ",";

    bool operator==(const ChartControls&) const = default;
};

struct ResultCharts {
    SpinsBetweenWinsChart chart1;
    GapAgainstExpectationChart chart2;
    WinsPerTrialChart chart3;
};

// The three charts of a finished (or stopped) run. Throws JobCancelled once `stop` is requested.
ResultCharts resultCharts(const RunRecords& records, const ChartControls& controls,
                          const LocaleSeparators& separators, std::stop_token stop = {});
// The same from the gaps of the records' history, counted already.
ResultCharts resultCharts(const RunRecords& records, const GapTally& gaps,
                          const ChartControls& controls, const LocaleSeparators& separators,
                          std::stop_token stop = {});

}  // namespace ruvenka
