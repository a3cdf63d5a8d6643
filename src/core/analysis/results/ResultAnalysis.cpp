/*
 * Builds the three result charts of a run. The shorter overload counts the history's gaps and
 * hands the tally to the longer one, where both gap charts read it, while the wins-per-trial chart
 * takes the history itself.
 */
#include "analysis/results/ResultAnalysis.h"

namespace ruvenka {

ResultCharts resultCharts(const RunRecords& records, const ChartControls& controls,
                          const LocaleSeparators& separators, std::stop_token stop) {
    return resultCharts(records, GapTally(records.history, stop), controls, separators, stop);
}

ResultCharts resultCharts(const RunRecords& records, const GapTally& gaps,
                          const ChartControls& controls, const LocaleSeparators& separators,
                          std::stop_token stop) {
    const RunStatistics& statistics = records.statistics;
    // Braced initializers run left to right, so chart1 is built first; an exception from one chart
    // leaves no partial result.
    return {
        spinsBetweenWinsChart(gaps, records.settings.spinsPerTrial, statistics, controls.divisions,
                              controls.evenDivisions, separators, stop),
        gapAgainstExpectationChart(gaps, statistics.noHitTrials, controls.numeratorText,
                                   controls.denominatorText, controls.groupSeparator, separators,
                                   stop),
        winsPerTrialChart(records.history, statistics, controls.divisions, separators, stop),
    };
}

}  // namespace ruvenka
