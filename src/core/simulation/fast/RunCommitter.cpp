/*
 * Moves played units into the history and the statistics, asking the control before each trial or
 * later piece whether to stop. Whole trials normally go in with one bulk copy, and are replayed
 * piecemeal when the history has no room for them all. Pieces of a long trial share open_, which
 * carries the last win and the running summary from one piece to the next, so they must arrive in
 * spin order. The caller must stop at the first false, when end_ holds the reason.
 */
#include "simulation/fast/RunCommitter.h"

#include <algorithm>

namespace ruvenka::fast {

bool RunCommitter::commit(const UnitSpan& span, UnitOutput& output) {
    return span.piece ? commitPiece(span, output) : commitTrials(span, output);
}

bool RunCommitter::commitTrials(const UnitSpan& span, UnitOutput& output) {
    const std::int32_t* entries = output.entries();
    const std::int32_t* recordEnds = output.recordEnds();
    // Each record end is an index into entries just past that record's trailing entry, so the last
    // one is the unit's total: records of 3 and 5 entries have ends 3 and 8.
    if (!history_.makeRoom(recordEnds[span.trials - 1])) {
        return replayTrials(span, output);
    }
    std::int32_t begun = 0;
    // The step reads the finished trial's end before counting it. After a break, begun is the
    // number of trials accepted, without the one that was refused.
    for (std::int32_t begin = 0; begun < span.trials; begin = recordEnds[begun++]) {
        const std::int32_t trial = span.firstTrial + begun;
        if (control_.stopRequested(trial, 0)) {
            end_ = RunEnd::stopped;
            break;
        }
        control_.trialBegun(trial);
        const TrialGaps& gaps = output.trialGaps()[begun];
        // The last entry of a record is the trailing one, not a win: a record from 3 to 8 has 4
        // wins. Without a win, firstGap is the trailing entry itself.
        recordTrial(trial,
                    {.wins = recordEnds[begun] - begin - 1,
                     .firstGap = entries[begin],
                     .smallestGap = gaps.smallestGap,
                     .largestEntry = gaps.largestEntry},
                    spinsPerTrial_);
    }
    // Copies only the accepted records; a stop before the unit's first trial copies none.
    history_.appendRecords(entries, recordEnds, begun);
    return end_ == RunEnd::completed;
}

// Near the entry cap or out of memory: the trials go in one entry at a time, so that the run ends
// exactly where the literal engine's would.
bool RunCommitter::replayTrials(const UnitSpan& span, UnitOutput& output) {
    const std::int32_t* entries = output.entries();
    const std::int32_t* recordEnds = output.recordEnds();
    for (std::int32_t k = 0, begin = 0; k < span.trials; begin = recordEnds[k++]) {
        const std::int32_t trial = span.firstTrial + k;
        if (!beginTrial(trial)) {
            return false;
        }
        const std::int32_t trailing = recordEnds[k] - 1;
        if (!appendGaps(trial, entries + begin, trailing - begin)) {
            return false;
        }
        // The record must be closed before its statistics are taken, since they are read back from
        // the history.
        history_.closeRecord(entries[trailing]);
        recordStoredTrial(trial);
    }
    return true;
}

bool RunCommitter::commitPiece(const UnitSpan& span, UnitOutput& output) {
    const std::int32_t trial = span.firstTrial;
    if (span.firstSpin == 1) {
        if (!beginTrial(trial)) {
            return false;
        }
        // With lastWin back at 0, the trial's first gap equals the position of its first win.
        open_ = OpenTrial{};
    } else if (control_.stopRequested(trial, span.firstSpin)) {
        // Stopped at the piece's first spin: it is counted, not drawn.
        closeOpenTrial(trial, span.firstSpin - open_.lastWin);
        end_ = RunEnd::stopped;
        return false;
    }
    if (output.wins > 0) {
        std::int32_t* gaps = output.entries();
        // The piece was played without knowing the win before it, so its first entry is still a
        // position. A last win at 990 and a first win at 1010 make it 20.
        gaps[0] = output.firstWin - open_.lastWin;
        // On failure appendGaps has already closed the record and taken its statistics from the
        // history, so the open summary must not be recorded as well.
        if (!appendGaps(trial, gaps, output.wins)) {
            return false;
        }
        TrialSummary& summary = open_.summary;
        if (summary.wins == 0) {
            summary.firstGap = gaps[0];
        }
        summary.wins += output.wins;
        summary.smallestGap = std::min({summary.smallestGap, gaps[0], output.laterGaps.smallest});
        summary.largestEntry = std::max({summary.largestEntry, gaps[0], output.laterGaps.largest});
        open_.lastWin = output.lastWin;
    }
    // Outside the test for wins, so that a last piece without any still closes the trial.
    if (span.lastSpin == spinsPerTrial_) {
        closeOpenTrial(trial, span.lastSpin - open_.lastWin);
    }
    return true;
}

// The check before a trial and its record's beginning, as the literal engine makes them.
bool RunCommitter::beginTrial(std::int32_t trial) {
    // Asked before the record begins, so that a stop here leaves no empty record behind.
    if (control_.stopRequested(trial, 0)) {
        end_ = RunEnd::stopped;
        return false;
    }
    if (!history_.beginRecord()) {
        end_ = RunEnd::outOfMemory;
        return false;
    }
    control_.trialBegun(trial);
    return true;
}

// Appends gaps to the open record of `trial`. A gap that cannot be stored ends the run like a stop
// at its winning spin: the spins since the last win become the trailing entry.
bool RunCommitter::appendGaps(std::int32_t trial, const std::int32_t* gaps, std::int32_t count) {
    // The extra entry is for the trailing one that closes the record.
    if (history_.makeRoom(std::int64_t{count} + 1)) {
        history_.appendGaps(gaps, count);
        return true;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        if (!history_.appendGap(gaps[i])) {
            history_.closeRecord(gaps[i]);
            recordStoredTrial(trial);
            end_ = RunEnd::outOfMemory;
            return false;
        }
    }
    return true;
}

void RunCommitter::closeOpenTrial(std::int32_t trial, std::int32_t trailing) {
    history_.closeRecord(trailing);
    TrialSummary summary = open_.summary;
    summary.largestEntry = std::max(summary.largestEntry, trailing);
    // The gaps up to the last win add up to its position, so adding the trailing entry gives the
    // trial's spins.
    recordTrial(trial, summary, open_.lastWin + trailing);
}

// Rebuilds a trial's figures from its closed record. The last entry counts towards the largest
// entry and the spins, but not as a win or a smallest gap: 5, 7, 9 gives 2 wins, smallest gap 5,
// largest entry 9 and 21 spins.
void RunCommitter::recordStoredTrial(std::int32_t trial) {
    const TrialRecord record = history_.record(trial);
    TrialSummary summary{.wins = static_cast<std::int32_t>(record.size() - 1),
                         .firstGap = record[0]};
    std::int64_t spins = 0;
    for (std::size_t i = 0; i < record.size(); ++i) {
        if (i + 1 < record.size()) {
            summary.smallestGap = std::min(summary.smallestGap, record[i]);
        }
        summary.largestEntry = std::max(summary.largestEntry, record[i]);
        spins += record[i];
    }
    recordTrial(trial, summary, spins);
}

void RunCommitter::recordTrial(std::int32_t trial, const TrialSummary& summary,
                               std::int64_t spins) {
    spins_ += spins;
    statistics_.recordTrial(trial, summary);
}

}  // namespace ruvenka::fast
