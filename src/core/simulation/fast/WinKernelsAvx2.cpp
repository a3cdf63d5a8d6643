// The AVX2 kernels: 8 spins a vector. AVX2 has no unsigned compare, so the vectors hold the
// offsets with their top bit flipped (the step keeps that flip, its multiplier being odd) and a
// signed compare finds the losing spins. The compare results of four vectors pack into one
// 32-spin mask; the lanes are loaded in the order that packing scrambles, so that spin i lands at
// bit i.

#include <immintrin.h>

#include "simulation/fast/WinKernels.h"
#include "simulation/fast/WinSlots.h"

#define RUVENKA_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt")))

namespace ruvenka::fast {
namespace {

using Vector = __m256i;

constexpr std::uint32_t topBit = 0x8000'0000u;

// For each 8-bit mask, the indices of its set bits, packed to the front.
struct PackOrder {
    unsigned char index[256][8];
};

constexpr PackOrder makePackOrder() {
    PackOrder order{};
    for (int mask = 0; mask < 256; ++mask) {
        int taken = 0;
        for (int bit = 0; bit < 8; ++bit) {
            if ((mask >> bit) & 1) {
                order.index[mask][taken++] = static_cast<unsigned char>(bit);
            }
        }
    }
    return order;
}

alignas(64) constexpr PackOrder packOrder = makePackOrder();

RUVENKA_AVX2 inline Vector stepVector(Vector states, Vector multiplier, Vector increment) {
    return _mm256_add_epi32(_mm256_mullo_epi32(states, multiplier), increment);
}

// Vector v (0 to 3) of a 32-spin group: spins 4v + 1 ... 4v + 4 in its low half and
// 4v + 17 ... 4v + 20 in its high half, as the packs in winMask32 expect.
RUVENKA_AVX2 inline Vector scrambledLanes(const std::uint32_t* table, int v) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(table + 4 * v));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(table + 16 + 4 * v));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

// vectors[4g + v]: group g's vector v, its offsets flipped at the top bit.
RUVENKA_AVX2 inline void firstVectors(const WinSearch& search, std::uint32_t state, Vector* vectors,
                                      int groups) {
    const Vector start = _mm256_set1_epi32(static_cast<int>(state));
    const Vector flip = _mm256_set1_epi32(static_cast<int>(topBit));
    for (int g = 0; g < groups; ++g) {
        for (int v = 0; v < 4; ++v) {
            const Vector lanes =
                stepVector(start, scrambledLanes(search.laneMultiplier + 32 * g, v),
                           scrambledLanes(search.laneIncrement + 32 * g, v));
            vectors[4 * g + v] = _mm256_xor_si256(lanes, flip);
        }
    }
}

RUVENKA_AVX2 inline Vector broadcastPower(const WinSearch& search, int log2Steps,
                                          Vector* increment) {
    *increment = _mm256_set1_epi32(static_cast<int>(search.powerIncrement[log2Steps]));
    return _mm256_set1_epi32(static_cast<int>(search.powerMultiplier[log2Steps]));
}

// The wins among the 32 spins of a group, spin i at bit i.
RUVENKA_AVX2 inline std::uint32_t winMask32(const Vector* group, Vector flippedWinMax) {
    const Vector ab = _mm256_packs_epi32(_mm256_cmpgt_epi32(group[0], flippedWinMax),
                                         _mm256_cmpgt_epi32(group[1], flippedWinMax));
    const Vector cd = _mm256_packs_epi32(_mm256_cmpgt_epi32(group[2], flippedWinMax),
                                         _mm256_cmpgt_epi32(group[3], flippedWinMax));
    return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_packs_epi16(ab, cd)));
}

RUVENKA_AVX2 inline Vector flippedWinMax(const WinSearch& search) {
    return _mm256_set1_epi32(static_cast<int>(search.winMax ^ topBit));
}

// Two groups (64 spins) in flight, each mask word through branch-free slots.
template <int K>
RUVENKA_AVX2 std::int32_t* findWinsInWords(const WinSearch& search, std::uint32_t state,
                                           std::uint32_t position, std::int32_t left,
                                           std::int32_t* out) {
    Vector vectors[8];
    firstVectors(search, state, vectors, 2);
    Vector increment;
    const Vector multiplier = broadcastPower(search, 6, &increment);
    const Vector winMax = flippedWinMax(search);
    for (; left > 0; left -= 64, position += 64) {
        std::uint64_t word =
            winMask32(vectors, winMax) | std::uint64_t{winMask32(vectors + 4, winMax)} << 32;
        if (left < 64) {
            word &= (std::uint64_t{1} << left) - 1;
        }
        for (Vector& vector : vectors) {
            vector = stepVector(vector, multiplier, increment);
        }
        out = takeWins<K>(word, position, out);
    }
    return out;
}

// Frequent wins: each byte of a mask packs its spins' positions with one permute.
RUVENKA_AVX2 std::int32_t* findDenseWins(const WinSearch& search, std::uint32_t state,
                                         std::uint32_t position, std::int32_t left,
                                         std::int32_t* out) {
    Vector vectors[4];
    firstVectors(search, state, vectors, 1);
    Vector increment;
    const Vector multiplier = broadcastPower(search, 5, &increment);
    const Vector winMax = flippedWinMax(search);
    Vector positions = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(position)),
                                        _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const Vector eight = _mm256_set1_epi32(8);
    for (; left > 0; left -= 32) {
        std::uint32_t mask = winMask32(vectors, winMax);
        if (left < 32) {
            mask &= (1u << left) - 1;
        }
        for (Vector& vector : vectors) {
            vector = stepVector(vector, multiplier, increment);
        }
        for (int byte = 0; byte < 4; ++byte, mask >>= 8) {
            const std::uint32_t wins = mask & 0xFF;
            const Vector order = _mm256_cvtepu8_epi32(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(packOrder.index[wins])));
            _mm256_storeu_si256(reinterpret_cast<Vector*>(out),
                                _mm256_permutevar8x32_epi32(positions, order));
            out += __builtin_popcount(wins);
            positions = _mm256_add_epi32(positions, eight);
        }
    }
    return out;
}

RUVENKA_AVX2 std::int32_t* findWinsAvx2(const WinSearch& search, std::uint32_t state,
                                        std::int32_t firstPosition, std::int32_t count,
                                        std::int32_t* out) {
    const auto position = static_cast<std::uint32_t>(firstPosition);
    switch (extractionFor(search.winMax)) {
        case Extraction::rare:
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

// The gaps of one vector of positions; `valid` marks the lanes that hold positions.
RUVENKA_AVX2 inline Vector gapsOf(Vector current, Vector last, Vector valid, Vector* smallest,
                                  Vector* largest) {
    // Each lane's predecessor: the previous lane, or the last lane of the vector before.
    const Vector shifted =
        _mm256_alignr_epi8(current, _mm256_permute2x128_si256(last, current, 0x21), 12);
    const Vector gaps = _mm256_sub_epi32(current, shifted);
    *smallest = _mm256_blendv_epi8(*smallest, _mm256_min_epi32(*smallest, gaps), valid);
    *largest = _mm256_blendv_epi8(*largest, _mm256_max_epi32(*largest, gaps), valid);
    return gaps;
}

RUVENKA_AVX2 GapRange positionsToGapsAvx2(std::int32_t* positions, std::int32_t count,
                                          std::int32_t previous) {
    Vector last = _mm256_set1_epi32(previous);
    Vector smallest = _mm256_set1_epi32(INT32_MAX);
    Vector largest = _mm256_set1_epi32(INT32_MIN);
    const Vector all = _mm256_set1_epi32(-1);
    std::int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        auto* at = reinterpret_cast<Vector*>(positions + i);
        const Vector current = _mm256_loadu_si256(at);
        _mm256_storeu_si256(at, gapsOf(current, last, all, &smallest, &largest));
        last = current;
    }
    if (i < count) {
        const Vector valid = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i),
                                                _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        const Vector current = _mm256_maskload_epi32(positions + i, valid);
        _mm256_maskstore_epi32(positions + i, valid,
                               gapsOf(current, last, valid, &smallest, &largest));
    }
    alignas(32) std::int32_t low[8];
    alignas(32) std::int32_t high[8];
    _mm256_store_si256(reinterpret_cast<Vector*>(low), smallest);
    _mm256_store_si256(reinterpret_cast<Vector*>(high), largest);
    return rangeOfLanes(low, high, 8);
}

}  // namespace

const WinKernels avx2Kernels{InstructionSet::avx2, findWinsAvx2, positionsToGapsAvx2};

}  // namespace ruvenka::fast
