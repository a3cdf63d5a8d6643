#include "analysis/charts/WinsPerTrialChart.h"

#include <algorithm>

#include "analysis/charts/MarkFormat.h"
#include "analysis/charts/SpinsBetweenWinsChart.h"
#include "jobs/JobCancelled.h"

namespace ruvenka {

WinsPerTrialClasses winsPerTrialClasses(const RunStatistics& statistics, std::int32_t divisions) {
    WinsPerTrialClasses classes;
    classes.count = clampDivisions(divisions);
    // The fewest wins of any played trial, from the statistics rather than a pass of its own:
    // fewestWins counts only the trials that won.
    classes.first = statistics.noHitTrials > 0 ? 0 : statistics.fewestWins;
    // At least 1 even for statistics whose mostWins is below fewestWins.
    classes.width =
        std::max<std::int64_t>((statistics.mostWins - classes.first) / classes.count + 1, 1);
    return classes;
}

WinsPerTrialChart winsPerTrialChart(const WinHistory& history, const RunStatistics& statistics,
                                    std::int32_t divisions, const LocaleSeparators& separators,
                                    std::stop_token stop) {
    WinsPerTrialChart chart;
    if (history.size() == 0) {
        return chart;
    }
    const WinsPerTrialClasses classes = winsPerTrialClasses(statistics, divisions);
    const std::int32_t d = classes.count;

    // The classes ascend in equal widths, so a trial's class is a division, the last one open.
    // No played trial has fewer wins than the first bound; the test keeps statistics that
    // disagree with the history from counting below the first class.
    std::vector<std::int64_t> counts(d, 0);
    StopCheck check(std::move(stop));
    for (std::int32_t trial = 0; trial < history.trialsBegun(); ++trial) {
        check.tick();
        const std::int64_t wins = static_cast<std::int64_t>(history.record(trial).size()) - 1;
        if (wins >= classes.first) {
            ++counts[std::min<std::int64_t>((wins - classes.first) / classes.width, d - 1)];
        }
    }

    for (std::int32_t k = 0; k < d; ++k) {
        std::string label = std::to_string(classes.bound(k));
        if (k == d - 1) {
            label += classes.width == 1 ? "～" : "～\r\n" + std::to_string(classes.bound(d));
        } else if (classes.width > 1) {
            label += "～\r\n" + std::to_string(classes.bound(k + 1) - 1);
        }
        chart.bars.push_back({counts[k], std::move(label), valueMark(counts[k], separators)});
    }
    return chart;
}

}  // namespace ruvenka
