// The AVX-512 kernels: 16 spins a vector, one multiply-add to step a vector and one unsigned
// compare to test it. How wins are pulled out depends on how often they come: for rare wins the
// unsigned minimum of 16 vectors tests 256 spins at once; for the usual chances each 64-spin mask
// word goes through branch-free slots; for frequent wins each vector's positions are compressed.

#include <immintrin.h>

#include "simulation/fast/WinKernels.h"
#include "simulation/fast/WinSlots.h"

#define RUVENKA_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq,bmi,bmi2,popcnt")))

namespace ruvenka::fast {
namespace {

using Vector = __m512i;

// GCC 12 warns about the "undefined" vectors inside some unmasked intrinsics (unsigned min,
// alignr, the reductions), so their zero-masked forms with every lane set stand in for them.
constexpr __mmask16 allLanes = 0xFFFF;

RUVENKA_AVX512 inline Vector stepVector(Vector states, Vector multiplier, Vector increment) {
    return _mm512_add_epi32(_mm512_mullo_epi32(states, multiplier), increment);
}

RUVENKA_AVX512 inline Vector broadcastPower(const WinSearch& search, int log2Steps,
                                            Vector* increment) {
    *increment = _mm512_set1_epi32(static_cast<int>(search.powerIncrement[log2Steps]));
    return _mm512_set1_epi32(static_cast<int>(search.powerMultiplier[log2Steps]));
}

// vectors[v] holds the states of spins 16 v + 1 ... 16 v + 16 after `state`.
RUVENKA_AVX512 inline void firstVectors(const WinSearch& search, std::uint32_t state,
                                        Vector* vectors, int count) {
    const Vector start = _mm512_set1_epi32(static_cast<int>(state));
    vectors[0] = stepVector(start, _mm512_load_si512(search.laneMultiplier),
                            _mm512_load_si512(search.laneIncrement));
    Vector increment;
    const Vector multiplier = broadcastPower(search, 4, &increment);
    for (int v = 1; v < count; ++v) {
        vectors[v] = stepVector(vectors[v - 1], multiplier, increment);
    }
}

// The wins among the 64 spins of four consecutive vectors, spin i at bit i.
RUVENKA_AVX512 inline std::uint64_t winWord(const Vector* vectors, Vector winMax) {
    const __mmask64 low = _mm512_kunpackw(_mm512_cmple_epu32_mask(vectors[1], winMax),
                                          _mm512_cmple_epu32_mask(vectors[0], winMax));
    const __mmask64 high = _mm512_kunpackw(_mm512_cmple_epu32_mask(vectors[3], winMax),
                                           _mm512_cmple_epu32_mask(vectors[2], winMax));
    return _cvtmask64_u64(_mm512_kunpackd(high, low));
}

// The last spins of a stretch, fewer than the vectors hold: whole words, the last one cut.
template <int K>
RUVENKA_AVX512 inline std::int32_t* takeTail(const Vector* vectors, Vector winMax,
                                             std::uint32_t position, std::int32_t left,
                                             std::int32_t* out) {
    for (; left > 0; vectors += 4, position += 64, left -= 64) {
        std::uint64_t word = winWord(vectors, winMax);
        if (left < 64) {
            word &= (std::uint64_t{1} << left) - 1;
        }
        out = takeWins<K>(word, position, out);
    }
    return out;
}

// Eight vectors (128 spins, two mask words) a step: eight independent multiply-add chains keep
// the multiplier busy, where four would wait on each other's latency. Each word goes through K
// branch-free slots.
template <int K>
RUVENKA_AVX512 std::int32_t* findWinsInWords(const WinSearch& search, std::uint32_t state,
                                             std::uint32_t position, std::int32_t left,
                                             std::int32_t* out) {
    Vector vectors[8];
    firstVectors(search, state, vectors, 8);
    Vector increment;
    const Vector multiplier = broadcastPower(search, 7, &increment);
    const Vector winMax = _mm512_set1_epi32(static_cast<int>(search.winMax));
    for (; left >= 128; left -= 128, position += 128) {
        const std::uint64_t low = winWord(vectors, winMax);
        const std::uint64_t high = winWord(vectors + 4, winMax);
        for (Vector& vector : vectors) {
            vector = stepVector(vector, multiplier, increment);
        }
        out = takeWins<K>(low, position, out);
        out = takeWins<K>(high, position + 64, out);
    }
    return takeTail<K>(vectors, winMax, position, left, out);
}

RUVENKA_AVX512 std::int32_t* findRareWins(const WinSearch& search, std::uint32_t state,
                                          std::uint32_t position, std::int32_t left,
                                          std::int32_t* out) {
    Vector vectors[16];
    firstVectors(search, state, vectors, 16);
    Vector increment;
    const Vector multiplier = broadcastPower(search, 8, &increment);
    const Vector winMax = _mm512_set1_epi32(static_cast<int>(search.winMax));
    for (; left >= 256; left -= 256, position += 256) {
        Vector lowest = vectors[0];
        for (int v = 1; v < 16; ++v) {
            lowest = _mm512_maskz_min_epu32(allLanes, lowest, vectors[v]);
        }
        if (__builtin_expect(_mm512_cmple_epu32_mask(lowest, winMax) != 0, 0)) {
            for (int word = 0; word < 4; ++word) {
                out = takeWins<1>(winWord(vectors + 4 * word, winMax), position + 64 * word, out);
            }
        }
        for (Vector& vector : vectors) {
            vector = stepVector(vector, multiplier, increment);
        }
    }
    return takeTail<1>(vectors, winMax, position, left, out);
}

RUVENKA_AVX512 std::int32_t* findDenseWins(const WinSearch& search, std::uint32_t state,
                                           std::uint32_t position, std::int32_t left,
                                           std::int32_t* out) {
    Vector vectors[4];
    firstVectors(search, state, vectors, 4);
    Vector increment;
    const Vector multiplier = broadcastPower(search, 6, &increment);
    const Vector winMax = _mm512_set1_epi32(static_cast<int>(search.winMax));
    Vector positions =
        _mm512_add_epi32(_mm512_set1_epi32(static_cast<int>(position)),
                         _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    const Vector sixteen = _mm512_set1_epi32(16);
    for (; left > 0; left -= 64) {
        for (int v = 0; v < 4 && v * 16 < left; ++v) {
            __mmask16 wins = _mm512_cmple_epu32_mask(vectors[v], winMax);
            if (left - v * 16 < 16) {
                wins &= static_cast<__mmask16>((1u << (left - v * 16)) - 1);
            }
            _mm512_storeu_si512(out, _mm512_maskz_compress_epi32(wins, positions));
            out += __builtin_popcount(wins);
            positions = _mm512_add_epi32(positions, sixteen);
            vectors[v] = stepVector(vectors[v], multiplier, increment);
        }
    }
    return out;
}

RUVENKA_AVX512 std::int32_t* findWinsAvx512(const WinSearch& search, std::uint32_t state,
                                            std::int32_t firstPosition, std::int32_t count,
                                            std::int32_t* out) {
    const auto position = static_cast<std::uint32_t>(firstPosition);
    switch (extractionFor(search.winMax)) {
        case Extraction::rare:
            return findRareWins(search, state, position, count, out);
        case Extraction::slots1:
            return findWinsInWords<1>(search, state, position, count, out);
        case Extraction::slots2:
            return findWinsInWords<2>(search, state, position, count, out);
        case Extraction::slots3:
            return findWinsInWords<3>(search, state, position, count, out);
        case Extraction::slots4:
            return findWinsInWords<4>(search, state, position, count, out);
        case Extraction::slots6:
            return findWinsInWords<6>(search, state, position, count, out);
        case Extraction::dense:
            break;
    }
    return findDenseWins(search, state, position, count, out);
}

RUVENKA_AVX512 GapRange positionsToGapsAvx512(std::int32_t* positions, std::int32_t count,
                                              std::int32_t previous) {
    Vector last = _mm512_set1_epi32(previous);
    Vector smallest = _mm512_set1_epi32(INT32_MAX);
    Vector largest = _mm512_set1_epi32(INT32_MIN);
    for (std::int32_t i = 0; i < count; i += 16) {
        const __mmask16 lanes =
            count - i >= 16 ? allLanes : static_cast<__mmask16>((1u << (count - i)) - 1);
        const Vector current = _mm512_maskz_loadu_epi32(lanes, positions + i);
        // Each lane's predecessor: the previous lane, or the last lane of the vector before.
        const Vector gaps =
            _mm512_sub_epi32(current, _mm512_maskz_alignr_epi32(allLanes, current, last, 15));
        smallest = _mm512_mask_min_epi32(smallest, lanes, smallest, gaps);
        largest = _mm512_mask_max_epi32(largest, lanes, largest, gaps);
        _mm512_mask_storeu_epi32(positions + i, lanes, gaps);
        last = current;
    }
    alignas(64) std::int32_t low[16];
    alignas(64) std::int32_t high[16];
    _mm512_store_si512(low, smallest);
    _mm512_store_si512(high, largest);
    return rangeOfLanes(low, high, 16);
}

}  // namespace

const WinKernels avx512Kernels{InstructionSet::avx512, findWinsAvx512, positionsToGapsAvx512};

}  // namespace ruvenka::fast
