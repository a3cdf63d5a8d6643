#pragma once
// The run played spin by spin, exactly as the lottery is defined: the reference that any faster
// engine must match record for record, and the baseline of the benchmark.

#include <algorithm>
#include <cstdint>

#include "simulation/LotteryGenerator.h"
#include "simulation/RunControl.h"
#include "simulation/RunRecords.h"
#include "simulation/WinWindow.h"

namespace ruvenka {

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
    statistics.beginRun();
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
        TrialSummary summary;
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
            ++summary.wins;
            if (summary.wins == 1) {
                summary.firstGap = gap;
            }
            summary.smallestGap = std::min(summary.smallestGap, gap);
            summary.largestEntry = std::max(summary.largestEntry, gap);
            gap = 0;
        }
        history.closeRecord(gap);
        summary.largestEntry = std::max(summary.largestEntry, gap);
        statistics.recordTrial(trial, summary);
    }

    statistics.settleRun(runSpins);
    return end;
}

}  // namespace ruvenka
