#pragma once
// The fast engine's inner loops, one set per instruction set. Each set lives in its own file and
// gets its instructions only through function-level target attributes, so that nothing built for
// AVX2 or AVX-512 can leak into code that runs on any x86-64; the kernels use intrinsics and
// plain loops only, no library code. A run picks its set once, before its first spin.
//
// A kernel sees the lottery's states as offsets from the lowest winning state: a spin wins
// exactly when its offset is at most winMax, one unsigned compare with no multiply per draw.

#include <cstdint>

#include "simulation/fast/InstructionSets.h"

namespace ruvenka::fast {

struct WinSearch {
    // lane*[k]: the step from a stretch's starting offset to its (k + 1)-th spin.
    alignas(64) std::uint32_t laneMultiplier[64];
    alignas(64) std::uint32_t laneIncrement[64];
    // power*[i]: 2^i steps at once.
    std::uint32_t powerMultiplier[9];
    std::uint32_t powerIncrement[9];
    std::uint32_t winMax;
};

struct GapRange {
    std::int32_t smallest;
    std::int32_t largest;
};

// The end of a vector kernel's gap pass: the range over its lanes' smallest and largest gaps.
inline GapRange rangeOfLanes(const std::int32_t* smallest, const std::int32_t* largest, int lanes) {
    GapRange range{INT32_MAX, INT32_MIN};
    for (int lane = 0; lane < lanes; ++lane) {
        range.smallest = smallest[lane] < range.smallest ? smallest[lane] : range.smallest;
        range.largest = largest[lane] > range.largest ? largest[lane] : range.largest;
    }
    return range;
}

struct WinKernels {
    InstructionSet instructionSet;
    // Writes the positions firstPosition, firstPosition + 1, ... of the winning spins among the
    // `count` spins that follow the offset `state`, in order, and returns the end. May write
    // garbage into up to kernelSlack entries past the end.
    std::int32_t* (*findWins)(const WinSearch& search, std::uint32_t state,
                              std::int32_t firstPosition, std::int32_t count, std::int32_t* out);
    // Turns `count` ascending positions into gaps in place, the first measured from `previous`;
    // returns the smallest and largest gap ({INT32_MAX, INT32_MIN} when count is 0).
    GapRange (*positionsToGaps)(std::int32_t* positions, std::int32_t count, std::int32_t previous);
};

inline constexpr std::int32_t kernelSlack = 64;

extern const WinKernels scalarKernels;
extern const WinKernels avx2Kernels;
extern const WinKernels avx512Kernels;

// The kernels of `set`; a set this CPU cannot run falls back to bestInstructionSet().
const WinKernels& kernelsFor(InstructionSet set);

}  // namespace ruvenka::fast
