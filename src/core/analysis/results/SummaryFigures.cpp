/*
 * Formats a run's counts and quotients as texts, supplies the texts that stand while there are no
 * results, and joins a set of texts into lines for copying. Each quotient is formed in
 * CheckedExtended, and failed() is asked before value() is read, so that a failed division ends as
 * "-". The functions keep no state between calls.
 */
#include "analysis/results/SummaryFigures.h"

#include "numbers/CheckedExtended.h"

namespace ruvenka {

namespace {

// 1 / (wins / spins), in that order, as the figure is defined; "-" without wins.
std::string reciprocalOrDash(std::int64_t wins, std::int64_t spins,
                             const LocaleSeparators& separators) {
    if (wins <= 0) {
        return "-";
    }
    // 4 wins in 1000 spins give 4 / 1000 = 0.004, then 1 / 0.004 = 250 spins per win.
    const CheckedExtended reciprocal =
        CheckedExtended(1.0L) /
        (CheckedExtended(static_cast<long double>(wins)) / static_cast<long double>(spins));
    return reciprocal.failed() ? "-" : reciprocalForm(reciprocal.value(), separators.decimal);
}

}  // namespace

SummaryFigures summaryFigures(const RunSettings& settings, const RunStatistics& statistics,
                              std::int32_t trialsPlayed, const LocaleSeparators& separators) {
    const std::string& group = separators.group;
    // Formed even when there are no wins; the value is read below only if totalWins is positive
    // and the division held. 30 wins in 8 trials give 3.75.
    const CheckedExtended averageWins =
        CheckedExtended(static_cast<long double>(statistics.totalWins)) /
        static_cast<long double>(trialsPlayed);
    // Designated initializers must keep the declaration order of SummaryFigures, so reordering its
    // fields means reordering these.
    return {
        .totalSpins = groupedWholeNumber(statistics.totalSpins, group),
        .totalWins = groupedWholeNumber(statistics.totalWins, group),
        .runProbability =
            statistics.totalSpins <= 0
                ? "-"
                : reciprocalOrDash(statistics.totalWins, statistics.totalSpins, separators),
        .shortestGap = groupedWholeNumber(statistics.shortestGap, group),
        .longestGap = groupedWholeNumber(statistics.longestGap, group),
        .trialsPlayed = plainWholeNumber(trialsPlayed),
        .averageWins = statistics.totalWins <= 0 || averageWins.failed()
                           ? "-"
                           : twoDecimalNumber(averageWins.value(), separators.decimal),
        .noHitTrials = plainWholeNumber(statistics.noHitTrials),
        .slowestFirstWin = plainWholeNumber(statistics.slowestFirstWin),
        .fastestFirstWin = plainWholeNumber(statistics.fastestFirstWin),
        .mostWins = plainWholeNumber(statistics.mostWins),
        .mostWinsProbability =
            reciprocalOrDash(statistics.mostWins, settings.spinsPerTrial, separators),
        .fewestWins = plainWholeNumber(statistics.fewestWins),
        .fewestWinsProbability =
            reciprocalOrDash(statistics.fewestWins, settings.spinsPerTrial, separators),
    };
}

SummaryFigures clearedSummaryFigures() {
    SummaryFigures cleared;
    cleared.runProbability = "-";
    cleared.averageWins = "-";
    cleared.mostWinsProbability = "-";
    cleared.fewestWinsProbability = "-";
    return cleared;
}

std::string summaryFiguresText(const SummaryFigures& figures) {
    std::string text;
    // The table alone pairs captions with fields and sets their order. An empty figure, as in a
    // cleared set, still gets its line: caption, tab, line feed.
    for (const auto& [caption, figure] : summaryFigureCaptions) {
        text += caption;
        text += '\t';
        text += figures.*figure;
        text += '\n';
    }
    return text;
}

}  // namespace ruvenka
