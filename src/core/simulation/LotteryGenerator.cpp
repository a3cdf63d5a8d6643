#include "simulation/LotteryGenerator.h"

#include <chrono>

namespace ruvenka {

std::uint32_t seedFromClock() {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    // The system clock counts UTC without leap seconds, so every day has exactly 86400000 ms.
    return static_cast<std::uint32_t>(sinceEpoch.count() % 86'400'000);
}

}  // namespace ruvenka
