#pragma once
// The fourteen summary figures of a run, as the main window's left column shows them once the run
// has ended and as it leaves them when results are cleared: one text per figure, each formatted
// for its label. The figures' captions and their order are here too, for the window's rows and
// for the copy of the figures as text; the window decides which label shows which figure.

#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/CaptionedFigure.h"
#include "numbers/NumberFormat.h"
#include "simulation/RunRecords.h"

namespace ruvenka {

// A quotient that cannot be formed (no wins, or a failed division) is "-". Whole numbers are
// grouped in the run's totals and the gaps, plain in the per-trial figures.
struct SummaryFigures {
    // "抽選結果": the run as a whole.
    std::string totalSpins;
    std::string totalWins;
    // 1/x.xx, spins per win over the whole run.
    std::string runProbability;
    std::string shortestGap;
    std::string longestGap;

    // "一日単位での統計": one trial (day) at a time.
    // The days played: all that were asked for, or those begun before a stop.
    std::string trialsPlayed;
    // Wins per played trial, two decimals.
    std::string averageWins;
    std::string noHitTrials;
    std::string slowestFirstWin;
    std::string fastestFirstWin;
    std::string mostWins;
    // 1/x.xx, spins per win in the trial with the most wins.
    std::string mostWinsProbability;
    std::string fewestWins;
    // 1/x.xx, spins per win in the trial with the fewest wins.
    std::string fewestWinsProbability;

    bool operator==(const SummaryFigures&) const = default;
};

// trialsPlayed: the trials that began. A trial cut short by a stop counts as played: its spins
// and wins are in every total, the history and Chart3, so that the average stays the run's wins
// divided by the days shown, as a player would work it out.
SummaryFigures summaryFigures(const RunSettings& settings, const RunStatistics& statistics,
                              std::int32_t trialsPlayed, const LocaleSeparators& separators);

// The figures while no results stand: the four quotients "-", the other ten empty.
SummaryFigures clearedSummaryFigures();

// The fourteen figures in the window's order: the runFigureCount of "抽選結果" top to bottom,
// then those of "一日単位での統計".
inline constexpr CaptionedFigure<SummaryFigures> summaryFigureCaptions[] = {
    {"抽選回数", &SummaryFigures::totalSpins},
    {"当選回数", &SummaryFigures::totalWins},
    {"当選確率", &SummaryFigures::runProbability},
    {"最短当選", &SummaryFigures::shortestGap},
    {"最大ハマリ", &SummaryFigures::longestGap},
    {"実践日数", &SummaryFigures::trialsPlayed},
    {"平均当選回数", &SummaryFigures::averageWins},
    {"ノーヒット回数", &SummaryFigures::noHitTrials},
    {"最遅初当たり", &SummaryFigures::slowestFirstWin},
    {"最短初当たり", &SummaryFigures::fastestFirstWin},
    {"最高当選回数", &SummaryFigures::mostWins},
    {"最高当選確率", &SummaryFigures::mostWinsProbability},
    {"最低当選回数", &SummaryFigures::fewestWins},
    {"最低当選確率", &SummaryFigures::fewestWinsProbability},
};
inline constexpr std::size_t runFigureCount = 5;

// "結果をコピー": the fourteen figures as tab-separated text in the window's order, one
// "caption<TAB>figure" line each, every line ending in a line feed.
std::string summaryFiguresText(const SummaryFigures& figures);

}  // namespace ruvenka
