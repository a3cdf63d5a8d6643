#include "simulation/fast/RunPlan.h"

#include <algorithm>

namespace ruvenka::fast {
namespace {

// Units of the scalar kernels are smaller, so that they too end well within a millisecond.
std::int32_t defaultUnitSpins(InstructionSet set) {
    return set == InstructionSet::scalar ? 1 << 18 : 1 << 20;
}

// More trials in a unit would only delay its stop check: each trial costs a kernel call.
constexpr std::int32_t maxTrialsPerUnit = 4096;
// Below this many spins a trial counts as short (see RunPlan::shortTrials).
constexpr std::int32_t shortTrialSpins = 64;

}  // namespace

RunPlan::RunPlan(const RunSettings& settings, std::uint32_t stateAfterWindow,
                 std::int32_t windowStart, const FastEngineOptions& options)
    : spinsPerTrial_(std::max(settings.spinsPerTrial, 0)),
      trialCount_(std::max(settings.trialCount, 0)),
      winsPossible_(settings.numerator >= 1 && spinsPerTrial_ > 0),
      kernels_(&kernelsFor(options.instructionSet)) {
    const std::int32_t unitSpins =
        options.unitSpins > 0 ? options.unitSpins : defaultUnitSpins(kernels_->instructionSet);
    if (winsPossible_) {
        prepareSearch(settings, stateAfterWindow, windowStart);
    }
    if (winsPossible_ && spinsPerTrial_ > unitSpins) {
        trialsPerUnit_ = 1;
        pieceSpins_ = unitSpins;
        piecesPerTrial_ = (spinsPerTrial_ - 1) / unitSpins + 1;
        unitCount_ = std::int64_t{trialCount_} * piecesPerTrial_;
    } else {
        const std::int32_t spins = winsPossible_ ? spinsPerTrial_ : 1;
        trialsPerUnit_ = std::clamp(unitSpins / spins, 1, maxTrialsPerUnit);
        unitCount_ = (std::int64_t{trialCount_} + trialsPerUnit_ - 1) / trialsPerUnit_;
    }
}

UnitSpan RunPlan::unit(std::int64_t index) const {
    if (piecesPerTrial_ == 1) {
        const auto firstTrial = static_cast<std::int32_t>(index * trialsPerUnit_);
        return {firstTrial, std::min(trialsPerUnit_, trialCount_ - firstTrial), 1, spinsPerTrial_,
                false};
    }
    const auto trial = static_cast<std::int32_t>(index / piecesPerTrial_);
    const auto piece = static_cast<std::int32_t>(index % piecesPerTrial_);
    const std::int32_t firstSpin = piece * pieceSpins_ + 1;
    const auto lastSpin =
        std::min<std::int64_t>(spinsPerTrial_, std::int64_t{firstSpin} - 1 + pieceSpins_);
    return {trial, 1, firstSpin, static_cast<std::int32_t>(lastSpin), true};
}

std::int64_t RunPlan::entriesPerUnit() const {
    const std::int64_t spins =
        piecesPerTrial_ > 1 ? pieceSpins_
                            : std::int64_t{trialsPerUnit_} * (winsPossible_ ? spinsPerTrial_ : 0);
    return spins + trialsPerUnit_ + kernelSlack;
}

std::int64_t RunPlan::likelyEntriesPerUnit() const {
    const std::int64_t spins =
        piecesPerTrial_ > 1 ? pieceSpins_ : std::int64_t{trialsPerUnit_} * spinsPerTrial_;
    const double chance = winsPossible_ ? (search_.winMax + 1.0) / 4294967296.0 : 0.0;
    return static_cast<std::int64_t>(static_cast<double>(spins) * chance) + trialsPerUnit_;
}

bool RunPlan::shortTrials() const {
    return piecesPerTrial_ == 1 && spinsPerTrial_ < shortTrialSpins;
}

std::uint32_t RunPlan::offsetBefore(std::int32_t trial, std::int32_t spin) const {
    const std::uint64_t spinsBefore =
        static_cast<std::uint64_t>(trial) * static_cast<std::uint64_t>(spinsPerTrial_) +
        static_cast<std::uint64_t>(spin - 1);
    return spinStep_.power(spinsBefore).apply(firstOffset_);
}

// The draw below n is the upper half of state * n, so the winning draws
// windowStart ... windowStart + numerator - 1 are exactly the states in [low, high) with
// low = ceil(windowStart * 2^32 / n) and high likewise. A negative n counts as 2^32 + n and a
// negative windowStart as 2^32 + windowStart: the window then lies in the draws' upper half.
void RunPlan::prepareSearch(const RunSettings& settings, std::uint32_t stateAfterWindow,
                            std::int32_t windowStart) {
    using Wide = unsigned __int128;
    const Wide values = static_cast<std::uint32_t>(settings.denominator);
    const auto firstWinning = static_cast<std::uint64_t>(static_cast<std::uint32_t>(windowStart));
    const std::uint64_t pastWinning = firstWinning + static_cast<std::uint64_t>(settings.numerator);
    const auto lowestState = [&](std::uint64_t draw) {
        return static_cast<std::uint64_t>(((Wide{draw} << 32) + values - 1) / values);
    };
    const std::uint64_t low = lowestState(firstWinning);
    const std::uint64_t high = lowestState(pastWinning);
    const auto origin = static_cast<std::uint32_t>(low);
    spinStep_ = lotteryStep.shiftedBy(origin);
    firstOffset_ = stateAfterWindow - origin;
    trialStep_ = spinStep_.power(static_cast<std::uint64_t>(spinsPerTrial_));
    search_.winMax = static_cast<std::uint32_t>(high - low - 1);
    for (int lane = 0; lane < 64; ++lane) {
        const AffineStep step = spinStep_.power(static_cast<std::uint64_t>(lane) + 1);
        search_.laneMultiplier[lane] = step.multiplier;
        search_.laneIncrement[lane] = step.increment;
    }
    for (int log2 = 0; log2 < 9; ++log2) {
        const AffineStep step = spinStep_.power(std::uint64_t{1} << log2);
        search_.powerMultiplier[log2] = step.multiplier;
        search_.powerIncrement[log2] = step.increment;
    }
}

}  // namespace ruvenka::fast
