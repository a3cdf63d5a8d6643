/*
 * Turns a run's settings and statistics into pairs of label name and display text. Counts go
 * straight through the whole-number formatters, while the average and the three reciprocals pass
 * through CheckedExtended, so that a failed division ends as "-" instead of a number. The filled
 * and the cleared list name the same labels in the same order, so a label added to one belongs in
 * the other too.
 */
#include "analysis/SummaryFigures.h"

#include "numbers/CheckedExtended.h"

namespace ruvenka {

namespace {

// 1 / (wins / spins), in that order, as the figure is defined; "-" without wins.
std::string reciprocalOrDash(std::int64_t wins, std::int64_t spins,
                             const LocaleSeparators& separators) {
    // Zero wins would make the inner quotient 0 and the outer one 1 / 0.
    if (wins <= 0) {
        return "-";
    }
    // 4 wins in 1000 spins give 0.004 and then 250. Dividing spins by wins directly rounds once
    // instead of twice and could differ in the last digits.
    const CheckedExtended reciprocal =
        CheckedExtended(1.0L) /
        (CheckedExtended(static_cast<long double>(wins)) / static_cast<long double>(spins));
    return reciprocal.failed() ? "-" : reciprocalForm(reciprocal.value(), separators.decimal);
}

}  // namespace

std::vector<LabelText> summaryLabelTexts(const RunSettings& settings,
                                         const RunStatistics& statistics,
                                         const LocaleSeparators& separators) {
    const std::string& group = separators.group;
    const CheckedExtended averageWins =
        CheckedExtended(static_cast<long double>(statistics.totalWins)) /
        static_cast<long double>(settings.trialCount);
    // A run without wins shows "-" here, not an average of zero.
    const std::string averageText = statistics.totalWins <= 0 || averageWins.failed()
                                        ? "-"
                                        : twoDecimalNumber(averageWins.value(), separators.decimal);
    const std::string runProbability =
        statistics.totalSpins <= 0
            ? "-"
            : reciprocalOrDash(statistics.totalWins, statistics.totalSpins, separators);

    // Label34 and Label45 describe a single trial, so they divide by spinsPerTrial, where Label27
    // uses the whole run's spins: 5 wins in 1000 spins give 200.
    return {
        {"Label25", groupedWholeNumber(statistics.totalSpins, group)},
        {"Label26", groupedWholeNumber(statistics.totalWins, group)},
        {"Label27", runProbability},
        {"Label28", groupedWholeNumber(statistics.shortestGap, group)},
        {"Label29", groupedWholeNumber(statistics.longestGap, group)},
        {"Label30", plainWholeNumber(settings.trialCount)},
        {"Label35", averageText},
        {"Label37", plainWholeNumber(statistics.noHitTrials)},
        {"Label31", plainWholeNumber(statistics.slowestFirstWin)},
        {"Label32", plainWholeNumber(statistics.fastestFirstWin)},
        {"Label33", plainWholeNumber(statistics.mostWins)},
        {"Label34", reciprocalOrDash(statistics.mostWins, settings.spinsPerTrial, separators)},
        {"Label44", plainWholeNumber(statistics.fewestWins)},
        {"Label45", reciprocalOrDash(statistics.fewestWins, settings.spinsPerTrial, separators)},
    };
}

std::vector<LabelText> clearedSummaryLabelTexts() {
    return {
        {"Label25", ""}, {"Label26", ""},  {"Label27", "-"}, {"Label28", ""},  {"Label29", ""},
        {"Label30", ""}, {"Label35", "-"}, {"Label37", ""},  {"Label31", ""},  {"Label32", ""},
        {"Label33", ""}, {"Label34", "-"}, {"Label44", ""},  {"Label45", "-"},
    };
}

}  // namespace ruvenka
