#pragma once
// The fast engine's plan of a run, fixed before its first trial and shared by every thread: which
// kernels play it, how it is cut into units, and the tables that let a kernel start at any spin
// of any trial. A unit is whole trials, or a piece of one trial too long for a unit; its size
// bounds the time between two stop checks. The state before any spin comes from jumping the
// generator ahead, never from drawing the spins before it, so units can be played in any order.

#include <cstdint>

#include "simulation/LotteryJump.h"
#include "simulation/RunRecords.h"
#include "simulation/fast/FastEngine.h"
#include "simulation/fast/WinKernels.h"

namespace ruvenka::fast {

// What a unit covers: whole trials, or spins firstSpin ... lastSpin of one trial.
struct UnitSpan {
    std::int32_t firstTrial;
    std::int32_t trials;
    std::int32_t firstSpin;
    std::int32_t lastSpin;
    bool piece;
};

class RunPlan {
  public:
    // `stateAfterWindow` is the generator's state once the winning values starting at
    // `windowStart` have been chosen: the state before the run's first spin.
    RunPlan(const RunSettings& settings, std::uint32_t stateAfterWindow, std::int32_t windowStart,
            const FastEngineOptions& options);

    std::int32_t spinsPerTrial() const { return spinsPerTrial_; }
    std::int64_t unitCount() const { return unitCount_; }
    std::int32_t trialsPerUnit() const { return trialsPerUnit_; }
    UnitSpan unit(std::int64_t index) const;

    // The most entries a unit can produce, kernel slack included.
    std::int64_t entriesPerUnit() const;
    // The entries a unit is likely to produce, to choose its buffer's pages by.
    std::int64_t likelyEntriesPerUnit() const;

    bool winsPossible() const { return winsPossible_; }
    // Trials so short that a unit's wins are searched all at once, then split by trial: a kernel
    // call per trial would cost more than its spins.
    bool shortTrials() const;
    const WinSearch& search() const { return search_; }
    const WinKernels& kernels() const { return *kernels_; }
    AffineStep trialStep() const { return trialStep_; }

    // The offset before spin `spin` (from 1) of trial `trial`.
    std::uint32_t offsetBefore(std::int32_t trial, std::int32_t spin) const;

  private:
    void prepareSearch(const RunSettings& settings, std::uint32_t stateAfterWindow,
                       std::int32_t windowStart);

    std::int32_t spinsPerTrial_;
    std::int32_t trialCount_;
    bool winsPossible_;
    const WinKernels* kernels_;
    std::int32_t trialsPerUnit_ = 1;
    std::int32_t piecesPerTrial_ = 1;
    std::int32_t pieceSpins_ = 0;
    std::int64_t unitCount_ = 0;
    AffineStep spinStep_;
    AffineStep trialStep_;
    std::uint32_t firstOffset_ = 0;
    WinSearch search_{};
};

}  // namespace ruvenka::fast
