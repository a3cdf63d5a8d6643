#pragma once
// Pulling the winning spins out of a 64-spin mask word without a branch per win: the first K
// positions are always written (slots past the word's wins hold garbage that the next write
// covers), and only a word with more than K wins takes the loop. Inlined into each vector
// kernel, so that it gets that kernel's instructions (popcnt, tzcnt, blsr); builtins only.

#include <cstdint>

namespace ruvenka {

template <int K>
[[gnu::always_inline]] inline std::int32_t* takeWins(std::uint64_t mask,
                                                     std::uint32_t firstPosition,
                                                     std::int32_t* out) {
    // The top bit keeps the count of trailing zeros defined for an empty word.
    constexpr std::uint64_t stop = std::uint64_t{1} << 63;
    const int wins = __builtin_popcountll(mask);
    for (int k = 0; k < K; ++k) {
        out[k] = static_cast<std::int32_t>(firstPosition + __builtin_ctzll(mask | stop));
        mask &= mask - 1;
    }
    if (__builtin_expect(wins > K, 0)) {
        for (std::int32_t* more = out + K; mask != 0; ++more) {
            *more = static_cast<std::int32_t>(firstPosition + __builtin_ctzll(mask));
            mask &= mask - 1;
        }
    }
    return out + wins;
}

}  // namespace ruvenka
