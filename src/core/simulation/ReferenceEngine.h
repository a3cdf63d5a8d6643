#pragma once
// The run played spin by spin, exactly as the lottery is defined: the reference that any faster
// engine must match record for record, and the baseline of the benchmark.

#include <algorithm>
#include <cstdint>

#include "simulation/LotteryGenerator.h"
#include "simulation/RunControl.h"
#include "simulation/RunRecords.h"

namespace ruvenka {

// Chooses the lowest winning lottery value: draws below the denominator until the block of
// `numerator` values starting there fits (compared without wrap-around). Inline, so that the
// generator's state can stay in a register for the spins that follow.
inline std::int32_t chooseWinWindowStart(LotteryGenerator& generator, const RunSettings& settings) {
    std::int32_t start = generator.drawBelow(settings.denominator);
    while (std::int64_t{start} + settings.numerator > settings.denominator) {
        start = generator.drawBelow(settings.denominator);
    }
    return start;
}

// Plays a run of settings.trialCount trials from the generator state `seed`. The statistics are
// expected cleared (all but fewestWins, which the run sets).
template <RunControl Control>
RunEnd playReferenceRun(const RunSettings& settings, std::uint32_t seed, WinHistory& history,
                        RunStatistics& statistics, Control& control) {
    if (!history.reset(settings.trialCount)) {
        return RunEnd::outOfMemory;
    }
    LotteryGenerator generator(seed);
    const std::int32_t windowStart = chooseWinWindowStart(generator, settings);
    // With no winning value the width is 0 and the range test below never passes.
    const std::uint64_t windowWidth =
        settings.numerator >= 1 ? static_cast<std::uint64_t>(settings.numerator) : 0;
    statistics.fewestWins = INT32_MAX;
    std::int64_t runSpins = 0;
    RunEnd end = RunEnd::completed;

    for (std::int32_t trial = 0; trial < settings.trialCount && end == RunEnd::completed; ++trial) {
        if (control.stopRequested(trial, 0)) {
            end = RunEnd::stopped;
            break;
        }
        if (!history.beginRecord()) {
            end = RunEnd::outOfMemory;
            break;
        }
        control.trialBegun(trial);
        std::int32_t wins = 0;
        std::int32_t gap = 0;
        // 64-bit, so that a trial of 2147483647 spins ends.
        for (std::int64_t spin = 1; spin <= settings.spinsPerTrial; ++spin) {
            ++gap;
            ++runSpins;
            if (control.stopRequested(trial, static_cast<std::int32_t>(spin))) {
                end = RunEnd::stopped;
                break;
            }
            const std::int32_t draw = generator.drawBelow(settings.denominator);
            // One unsigned compare tests windowStart <= draw < windowStart + numerator.
            if (static_cast<std::uint64_t>(std::int64_t{draw} - windowStart) >= windowWidth) {
                continue;
            }
            // A win whose gap cannot be stored ends the run as if the stop came at this spin:
            // the spin stays counted in the trailing entry, the win is not.
            if (!history.appendGap(gap)) {
                end = RunEnd::outOfMemory;
                break;
            }
            ++wins;
            ++statistics.totalWins;
            statistics.shortestGap =
                statistics.shortestGap <= 0 ? gap : std::min(statistics.shortestGap, gap);
            statistics.longestGap = std::max(statistics.longestGap, gap);
            if (wins == 1) {
                statistics.slowestFirstWin = std::max(statistics.slowestFirstWin, gap);
                statistics.fastestFirstWin = statistics.fastestFirstWin <= 0
                                                 ? gap
                                                 : std::min(statistics.fastestFirstWin, gap);
            }
            gap = 0;
        }
        history.closeRecord(gap);
        statistics.longestGap = std::max(statistics.longestGap, gap);
        if (wins > statistics.mostWins) {
            statistics.mostWins = wins;
            statistics.mostWinsTrial = trial;
        }
        if (wins > 0 && wins < statistics.fewestWins) {
            statistics.fewestWins = wins;
        }
        if (wins == 0) {
            ++statistics.noHitTrials;
        }
    }

    if (statistics.fewestWins == INT32_MAX || statistics.fewestWins < 3) {
        statistics.fewestWins = 0;
    }
    statistics.totalSpins = runSpins;
    return end;
}

}  // namespace ruvenka
