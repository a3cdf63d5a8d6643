/*
 * Sorts 32-bit integers ascending by the cheapest way that fits: std::sort for short input, a
 * single check for input already in order, otherwise two stable radix passes through a scratch
 * buffer. The longer paths poll the stop token as they go.
 */
#include "jobs/StoppableSort.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "jobs/JobCancelled.h"

namespace ruvenka {

namespace {

// Below this, a plain sort ends well within a millisecond.
constexpr std::size_t plainSortBelow = 4096;

// The value's place in unsigned order, so that negative values come first.
std::uint32_t key(std::int32_t value) {
    // Flipping the sign bit maps -1 to 0x7FFFFFFF and 0 to 0x80000000.
    return static_cast<std::uint32_t>(value) ^ 0x8000'0000u;
}

bool sortedStoppably(std::span<const std::int32_t> values, const std::stop_token& stop) {
    for (std::size_t begin = 1; begin < values.size(); begin += itemsBetweenStopChecks) {
        throwIfStopped(stop);
        const std::size_t end =
            std::min(values.size(), begin + static_cast<std::size_t>(itemsBetweenStopChecks));
        // The first comparison reaches back into the previous block, so no pair at a block edge is
        // missed.
        for (std::size_t i = begin; i < end; ++i) {
            if (values[i] < values[i - 1]) {
                return false;
            }
        }
    }
    return true;
}

// One stable counting pass on the 16 bits at `shift`, from `from` into `to`.
void radixPass(std::span<const std::int32_t> from, std::span<std::int32_t> to, int shift,
               const std::stop_token& stop) {
    std::vector<std::size_t> place(std::size_t{1} << 16, 0);
    const auto digit = [shift](std::int32_t value) { return (key(value) >> shift) & 0xFFFFu; };
    StopCheck check(stop);
    for (const std::int32_t value : from) {
        ++place[digit(value)];
        check.tick();
    }
    // Turns counts into start positions: 2, 0, 3 become 0, 2, 2.
    std::size_t running = 0;
    for (std::size_t& count : place) {
        running += std::exchange(count, running);
    }
    for (const std::int32_t value : from) {
        to[place[digit(value)]++] = value;
        check.tick();
    }
}

}  // namespace

void sortStoppably(std::span<std::int32_t> values, const std::stop_token& stop) {
    throwIfStopped(stop);
    if (values.size() < plainSortBelow) {
        std::sort(values.begin(), values.end());
        return;
    }
    if (sortedStoppably(values, stop)) {
        return;
    }
    std::vector<std::int32_t> scratch(values.size());
    // Low half first: the second pass orders by the high half and, being stable, keeps the
    // low-half order among equals. It also brings the result back into `values`.
    radixPass(values, scratch, 0, stop);
    radixPass(scratch, values, 16, stop);
}

}  // namespace ruvenka
