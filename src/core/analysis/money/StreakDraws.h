#pragma once
// The streak lengths of the money page, drawn apart from the run's own lottery so that the run
// stays as it was played, and replayable: the same run and the same continuation rate always give
// the same streaks.
//
// The generator is SplitMix64 (a 64-bit state advanced by 0x9E3779B97F4A7C15 and mixed by two
// xor-shift-multiplies), its state starting at the run's seed. Each win of the run, in the order
// of the history (trial by trial, win by win), takes the next draw u, a uniform number in (0, 1],
// and starts a streak of L hits with P(L = k) = c^(k-1) (1 - c): by the inverse of the geometric
// law, L = 1 + floor(ln u / ln c), so that L > k exactly when u <= c^k.
//
// -ln u does not depend on c. It is computed once per run and kept (in float, 4 bytes a win: u
// rounded to 24 bits moves -ln u by less than 10^-7, far below what a streak's law could show,
// while u keeps its 53-bit range, so the law's tail is whole), so that a new continuation rate
// costs one multiplication per win instead of a logarithm. The generator's n-th state is its seed
// plus n steps, so both the draws and the days' sums are split between the cores (a long day too,
// where its sum is exact in any order), and the sums are taken eight draws at a time where the CPU
// can.

#include <cstdint>
#include <span>
#include <stop_token>
#include <vector>

#include "simulation/PagedArray.h"

namespace ruvenka {

class StreakGenerator {
  public:
    explicit StreakGenerator(std::uint64_t seed) : state_(seed) {}

    static constexpr std::uint64_t step = 0x9E3779B97F4A7C15u;

    std::uint64_t next() {
        state_ += step;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

    // Moves the generator on by `draws` draws, as that many calls of next() would.
    void skip(std::uint64_t draws) { state_ += draws * step; }

    // A uniform number in (0, 1]: the top 53 bits, plus one, in units of 2^-53. Never 0, whose
    // logarithm does not exist.
    double nextUniform() { return static_cast<double>((next() >> 11) + 1) * 0x1p-53; }
    // The same draw rounded to float, as static_cast<float>(nextUniform()) would be, with one
    // conversion: scaling by 2^-53 is exact, so rounding the whole number first gives that float.
    float nextUniformFloat() {
        return static_cast<float>(static_cast<std::int64_t>((next() >> 11) + 1)) * 0x1p-53f;
    }
    // The next draws' nextUniformFloat(), one per value of `out`, four at a time where the CPU
    // can.
    void fillUniformFloats(std::span<float> out);

  private:
    std::uint64_t state_;
};

// The draws of one run: -ln u for each of its wins.
class StreakDraws {
  public:
    StreakDraws() = default;
    // Throws JobCancelled once `stop` is requested.
    StreakDraws(std::uint32_t runSeed, std::int64_t wins, std::stop_token stop = {});

    std::int64_t size() const { return static_cast<std::int64_t>(exponentials_.size()); }

    // Each day's hits for continuation rate c (0 <= c < 1), given each day's wins in the order of
    // the history: the sum of the streak lengths of its wins. A double holds each sum exactly up
    // to 2^53 hits. Throws JobCancelled once `stop` is requested.
    std::vector<double> hitsPerDay(std::span<const std::int32_t> winsPerDay,
                                   long double continuation, std::stop_token stop = {}) const;

  private:
    // Paged: the shares that draw them take the first touches of their own parts.
    PagedArray<float> exponentials_;
    // The largest draw, which bounds every streak for a rate.
    float largest_ = 0;
};

}  // namespace ruvenka
