#pragma once
// Pulling the winning spins out of a 64-spin mask word without a branch per win: the first K
// positions are always written (slots past the word's wins hold garbage that the next write
// covers), and only a word with more than K wins takes the loop. For the vector kernels only:
// it gets BMI1 and POPCNT through its own target attribute, which every vector kernel's target
// includes, and is always inlined into them.

#include <immintrin.h>

#include <cstdint>

namespace ruvenka::fast {

// How a kernel pulls the wins out of its masks, by the chance of a win (about winMax / 2^32):
// the fewest slots that a word rarely overflows; the unsigned minimum over many vectors when
// wins are rare; compressing each vector's positions when they are frequent.
enum class Extraction { rare, slots1, slots2, slots3, slots4, slots6, dense };

constexpr Extraction extractionFor(std::uint32_t winMax) {
    constexpr std::uint32_t all = 0xFFFF'FFFFu;
    if (winMax < all / 10'000) {
        return Extraction::rare;
    }
    if (winMax < all / 256) {
        return Extraction::slots1;
    }
    if (winMax < all / 128) {
        return Extraction::slots2;
    }
    if (winMax < all / 48) {
        return Extraction::slots3;
    }
    if (winMax < all / 28) {
        return Extraction::slots4;
    }
    return winMax < all / 12 ? Extraction::slots6 : Extraction::dense;
}

template <int K>
[[gnu::always_inline, gnu::target("bmi,popcnt")]] inline std::int32_t* takeWins(
    std::uint64_t mask, std::uint32_t firstPosition, std::int32_t* out) {
    const auto wins = static_cast<int>(_mm_popcnt_u64(mask));
    for (int k = 0; k < K; ++k) {
        // tzcnt of an empty word is 64: a garbage slot, never a fault.
        out[k] = static_cast<std::int32_t>(firstPosition + _tzcnt_u64(mask));
        mask = _blsr_u64(mask);
    }
    if (__builtin_expect(wins > K, 0)) {
        for (std::int32_t* more = out + K; mask != 0; ++more) {
            *more = static_cast<std::int32_t>(firstPosition + _tzcnt_u64(mask));
            mask = _blsr_u64(mask);
        }
    }
    return out + wins;
}

}  // namespace ruvenka::fast
