#include "analysis/money/StreakDraws.h"

#include <algorithm>
#include <cmath>

namespace ruvenka {

StreakDraws::StreakDraws(std::uint32_t runSeed, std::int64_t wins) {
    StreakGenerator generator(runSeed);
    exponentials_.resize(static_cast<std::size_t>(wins));
    // The logarithm in float, the precision the draws are kept in, at some half the time of a
    // double one: 10^7 wins take a tenth of a second.
    for (float& exponential : exponentials_) {
        exponential = -std::log(static_cast<float>(generator.nextUniform()));
    }
}

std::vector<double> StreakDraws::hitsPerDay(std::span<const std::int32_t> winsPerDay,
                                            long double continuation) const {
    std::vector<double> hits(winsPerDay.size(), 0.0);
    // floor(-ln u / -ln c): the hits after the first. At c = 0 every streak is one hit.
    const double scale =
        continuation > 0.0L ? static_cast<double>(-1.0L / std::log(continuation)) : 0.0;
    // Below this, truncation to a 64-bit integer is the floor and the fast way to it.
    constexpr double truncatable = 0x1p62;
    std::size_t draw = 0;
    for (std::size_t day = 0; day < winsPerDay.size(); ++day) {
        const std::size_t dayEnd =
            std::min(draw + static_cast<std::size_t>(winsPerDay[day]), exponentials_.size());
        double sum = 0;
        for (; draw < dayEnd; ++draw) {
            const double further = static_cast<double>(exponentials_[draw]) * scale;
            sum += 1.0 + (further < truncatable
                              ? static_cast<double>(static_cast<std::int64_t>(further))
                              : std::floor(further));
        }
        hits[day] = sum;
    }
    return hits;
}

}  // namespace ruvenka
