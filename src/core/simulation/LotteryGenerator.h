#pragma once
// The lottery's random generator: a 32-bit linear congruential generator whose draw below n is
// the upper half of the 64-bit product of the new state and n.

#include <cstdint>

namespace ruvenka {

class LotteryGenerator {
  public:
    static constexpr std::uint32_t multiplier = 134775813u;
    static constexpr std::uint32_t increment = 1u;

    explicit LotteryGenerator(std::uint32_t state) : state_(state) {}

    std::uint32_t state() const { return state_; }

    void step() { state_ = state_ * multiplier + increment; }

    // A number from 0 to n - 1 for n >= 1, 0 for n = 0; a negative n counts as 2^32 + n.
    std::int32_t drawBelow(std::int32_t n) {
        step();
        const std::uint64_t product =
            static_cast<std::uint64_t>(state_) * static_cast<std::uint32_t>(n);
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(product >> 32));
    }

  private:
    std::uint32_t state_;
};

// The seed of a run: milliseconds since midnight, from 0 to 86399999.
constexpr std::uint32_t seedFromTimeOfDay(int hour, int minute, int second, int millisecond) {
    return static_cast<std::uint32_t>(((hour * 60 + minute) * 60 + second) * 1000 + millisecond);
}

// The seed for a run started now: the current time of day in UTC, to the millisecond.
std::uint32_t seedFromClock();

}  // namespace ruvenka
