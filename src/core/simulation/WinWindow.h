#pragma once
// The run's winning lottery values: a block of `numerator` consecutive values below the
// denominator, chosen by the run's first draws. Both engines choose it here, so that the spins
// that follow start from the same generator state in each.

#include <cstdint>

#include "simulation/LotteryGenerator.h"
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

}  // namespace ruvenka
