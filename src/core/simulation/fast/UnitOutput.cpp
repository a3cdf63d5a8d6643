/*
 * Plays one unit into scratch buffers: a kernel lists the winning spins as positions, which then
 * become the gaps between wins. Long trials and pieces are searched straight into the entries,
 * while short trials are searched together into a separate buffer and split afterwards. The
 * starting offset comes from the plan, so a unit needs nothing from the units before it. The
 * buffers must have been allocated for the same plan.
 */
#include "simulation/fast/UnitOutput.h"

#include <algorithm>

namespace ruvenka::fast {

bool UnitOutput::allocate(const RunPlan& plan) {
    const auto trials = static_cast<std::size_t>(plan.trialsPerUnit());
    // Sized for every spin winning, but mostly only a corner is ever touched.
    const auto pages = plan.likelyEntriesPerUnit() * 4 >= std::int64_t{PageBuffer::hugeFromBytes}
                           ? PageBuffer::Pages::hugeWhenLarge
                           : PageBuffer::Pages::small;
    // Only playShortTrials uses the positions, and without possible wins it reads none, so the
    // second large buffer is skipped in the other cases.
    const bool searchedWhole = plan.shortTrials() && plan.winsPossible();
    return entries_.reserve(static_cast<std::size_t>(plan.entriesPerUnit()) * sizeof(std::int32_t),
                            pages) &&
           (!searchedWhole ||
            positions_.reserve(
                static_cast<std::size_t>(plan.entriesPerUnit()) * sizeof(std::int32_t), pages)) &&
           recordEnds_.reserve(trials * sizeof(std::int32_t)) &&
           trialGaps_.reserve(trials * sizeof(TrialGaps));
}

namespace {

// Positions 1010, 1025, 1030 become entries 1010, 15, 5, with firstWin 1010 and lastWin 1030.
// Without a win the other figures keep their old values, so wins must be checked before they are
// read.
void playPiece(const RunPlan& plan, const UnitSpan& span, UnitOutput& output) {
    const WinKernels& kernels = plan.kernels();
    std::int32_t* entries = output.entries();
    const std::int32_t* end =
        kernels.findWins(plan.search(), plan.offsetBefore(span.firstTrial, span.firstSpin),
                         span.firstSpin, span.lastSpin - span.firstSpin + 1, entries);
    output.wins = static_cast<std::int32_t>(end - entries);
    if (output.wins > 0) {
        output.firstWin = entries[0];
        // Read before the conversion, which overwrites the positions in place.
        output.lastWin = end[-1];
        output.laterGaps = kernels.positionsToGaps(entries + 1, output.wins - 1, entries[0]);
    }
}

// Each trial's wins found in place and turned into gaps.
void playLongTrials(const RunPlan& plan, const UnitSpan& span, UnitOutput& output) {
    const WinKernels& kernels = plan.kernels();
    const std::int32_t spins = plan.spinsPerTrial();
    std::uint32_t offset = plan.offsetBefore(span.firstTrial, 1);
    std::int32_t* entries = output.entries();
    std::int32_t* record = entries;
    for (std::int32_t k = 0; k < span.trials; ++k) {
        std::int32_t* trailing = kernels.findWins(plan.search(), offset, 1, spins, record);
        const auto wins = static_cast<std::int32_t>(trailing - record);
        // Also taken before the positions turn into gaps. With 100 spins and wins at 30 and 75,
        // the record becomes 30, 45 and a trailing 25.
        const std::int32_t lastWin = wins > 0 ? trailing[-1] : 0;
        const GapRange gaps = kernels.positionsToGaps(record, wins, 0);
        // Jumps over a whole trial's spins at once, to the offset before the next trial.
        offset = plan.trialStep().apply(offset);
        *trailing = spins - lastWin;
        record = trailing + 1;
        output.recordEnds()[k] = static_cast<std::int32_t>(record - entries);
        // The trailing entry can be the largest entry but does not count as a gap.
        output.trialGaps()[k] = {gaps.smallest, std::max(gaps.largest, *trailing)};
    }
}

// The unit's wins found at once, positions counted from its first spin, then split by trial.
void playShortTrials(const RunPlan& plan, const UnitSpan& span, UnitOutput& output) {
    const std::int32_t spins = plan.spinsPerTrial();
    const std::int32_t* win = output.positions();
    const std::int32_t* pastWins = win;
    // When no win is possible the range stays empty and each record is a single trailing entry
    // holding all the trial's spins.
    if (plan.winsPossible()) {
        pastWins = plan.kernels().findWins(plan.search(), plan.offsetBefore(span.firstTrial, 1), 1,
                                           span.trials * spins, output.positions());
    }
    std::int32_t* entries = output.entries();
    std::int32_t* record = entries;
    for (std::int32_t k = 0; k < span.trials; ++k) {
        // In 64 bits, because without possible wins a unit can group thousands of trials of any
        // length.
        const std::int64_t trialEnd = std::int64_t{k + 1} * spins;
        // Gaps restart at each trial's beginning. With 10 spins per trial and wins at 4, 9 and 13,
        // the records are 4, 5, 1 and 3, 7, and their ends are 3 and 5.
        std::int64_t previous = trialEnd - spins;
        GapRange gaps{INT32_MAX, INT32_MIN};
        // Positions count from 1, so a win exactly at trialEnd is this trial's last spin and
        // leaves a trailing entry of 0.
        for (; win < pastWins && *win <= trialEnd; ++win) {
            const auto gap = static_cast<std::int32_t>(*win - previous);
            previous = *win;
            *record++ = gap;
            gaps.smallest = std::min(gaps.smallest, gap);
            gaps.largest = std::max(gaps.largest, gap);
        }
        const auto trailing = static_cast<std::int32_t>(trialEnd - previous);
        *record++ = trailing;
        output.recordEnds()[k] = static_cast<std::int32_t>(record - entries);
        output.trialGaps()[k] = {gaps.smallest, std::max(gaps.largest, trailing)};
    }
}

}  // namespace

void playUnit(const RunPlan& plan, const UnitSpan& span, UnitOutput& output) {
    if (span.piece) {
        // Pieces exist only when wins are possible, so playPiece can search without checking.
        playPiece(plan, span, output);
    } else if (plan.shortTrials() || !plan.winsPossible()) {
        playShortTrials(plan, span, output);
    } else {
        playLongTrials(plan, span, output);
    }
}

}  // namespace ruvenka::fast
