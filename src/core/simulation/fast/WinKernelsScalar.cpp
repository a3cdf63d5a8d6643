// The kernels for any x86-64: four interleaved generator chains so that the multiplies overlap,
// and a branch-free store of every spin's position that only advances on a win.

#include "simulation/fast/WinKernels.h"

namespace ruvenka::fast {
namespace {

std::int32_t* findWinsScalar(const WinSearch& search, std::uint32_t state,
                             std::int32_t firstPosition, std::int32_t count, std::int32_t* out) {
    const std::uint32_t winMax = search.winMax;
    std::uint32_t lanes[4];
    // Lane k starts at spin k + 1 after state; the products wrap modulo 2^32.
    for (int lane = 0; lane < 4; ++lane) {
        lanes[lane] = state * search.laneMultiplier[lane] + search.laneIncrement[lane];
    }
    // Four steps at once: lane 0 goes from spin 1 to spin 5.
    const std::uint32_t multiplier = search.powerMultiplier[2];
    const std::uint32_t increment = search.powerIncrement[2];
    auto position = static_cast<std::uint32_t>(firstPosition);
    std::int32_t left = count;
    for (; left >= 4; left -= 4, position += 4) {
        for (int lane = 0; lane < 4; ++lane) {
            *out = static_cast<std::int32_t>(position + lane);
            // The next store overwrites a losing position. Offsets 7, 50, 3, 90 with winMax 10 at
            // position 100 leave 100 and 102; the stray 103 lands in the slack past the end.
            out += lanes[lane] <= winMax;
            lanes[lane] = lanes[lane] * multiplier + increment;
        }
    }
    // The lanes have already stepped past the last full group, so the first of them hold the
    // remaining zero to three spins.
    for (int lane = 0; lane < left; ++lane) {
        *out = static_cast<std::int32_t>(position + lane);
        out += lanes[lane] <= winMax;
    }
    return out;
}

GapRange positionsToGapsScalar(std::int32_t* positions, std::int32_t count, std::int32_t previous) {
    GapRange range{INT32_MAX, INT32_MIN};
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t gap = positions[i] - previous;
        // Saved before the gap overwrites it: with previous 5, positions 7, 10, 11 become 2, 3, 1
        // and the range is 1 to 3.
        previous = positions[i];
        positions[i] = gap;
        range.smallest = gap < range.smallest ? gap : range.smallest;
        range.largest = gap > range.largest ? gap : range.largest;
    }
    return range;
}

}  // namespace

const WinKernels scalarKernels{InstructionSet::scalar, findWinsScalar, positionsToGapsScalar};

}  // namespace ruvenka::fast
