#include "analysis/results/ResultAnalysis.h"

namespace ruvenka {

ResultCharts resultCharts(const RunRecords& records, const ChartControls& controls,
                          const LocaleSeparators& separators) {
    const RunStatistics& statistics = records.statistics;
    const GapTally gaps(records.history);
    return {
        spinsBetweenWinsChart(gaps, records.settings.spinsPerTrial, statistics, controls.divisions,
                              controls.evenDivisions, separators),
        gapAgainstExpectationChart(gaps, statistics.noHitTrials, controls.numeratorText,
                                   controls.denominatorText, separators),
        winsPerTrialChart(records.history, statistics, controls.divisions, separators),
    };
}

}  // namespace ruvenka
