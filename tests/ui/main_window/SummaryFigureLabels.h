#pragma once
// Which label of the main window shows which summary figure, in the window's row order. Written
// out here rather than read from the window, so that a figure wired to the wrong label fails the
// window tests.

#include <string>

#include "analysis/results/SummaryFigures.h"

namespace ruvenka::testing {

struct SummaryFigureLabel {
    const char* labelName;
    std::string SummaryFigures::*figure;
};

inline constexpr SummaryFigureLabel summaryFigureLabels[] = {
    {"Label25", &SummaryFigures::totalSpins},
    {"Label26", &SummaryFigures::totalWins},
    {"Label27", &SummaryFigures::runProbability},
    {"Label28", &SummaryFigures::shortestGap},
    {"Label29", &SummaryFigures::longestGap},
    {"Label30", &SummaryFigures::trialsPlayed},
    {"Label35", &SummaryFigures::averageWins},
    {"Label37", &SummaryFigures::noHitTrials},
    {"Label31", &SummaryFigures::slowestFirstWin},
    {"Label32", &SummaryFigures::fastestFirstWin},
    {"Label33", &SummaryFigures::mostWins},
    {"Label34", &SummaryFigures::mostWinsProbability},
    {"Label44", &SummaryFigures::fewestWins},
    {"Label45", &SummaryFigures::fewestWinsProbability},
};

}  // namespace ruvenka::testing
