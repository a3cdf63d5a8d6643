#pragma once
// Jumping the lottery generator ahead. Any number of steps of x -> x * a + c (mod 2^32) is itself
// one such affine step, so the state before any spin of any trial is known without drawing the
// spins before it: lanes of a vector can hold consecutive states, and trials can be played on
// several threads.

#include <cstdint>

#include "simulation/LotteryGenerator.h"

namespace ruvenka {

struct AffineStep {
    std::uint32_t multiplier = 1;
    std::uint32_t increment = 0;

    constexpr std::uint32_t apply(std::uint32_t x) const { return x * multiplier + increment; }

    // This step, then `next`.
    constexpr AffineStep then(AffineStep next) const {
        return {next.multiplier * multiplier, next.multiplier * increment + next.increment};
    }

    // The step repeated k times. The generator's period is 2^32, so k counts modulo 2^32.
    constexpr AffineStep power(std::uint64_t k) const {
        AffineStep result;
        AffineStep square = *this;
        for (k &= 0xFFFF'FFFFu; k != 0; k >>= 1) {
            if (k & 1) {
                result = result.then(square);
            }
            square = square.then(square);
        }
        return result;
    }

    // The same step seen in coordinates shifted by `origin` (y = x - origin).
    constexpr AffineStep shiftedBy(std::uint32_t origin) const {
        return {multiplier, multiplier * origin + increment - origin};
    }
};

inline constexpr AffineStep lotteryStep{LotteryGenerator::multiplier, LotteryGenerator::increment};

}  // namespace ruvenka
