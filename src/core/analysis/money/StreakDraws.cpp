#include "analysis/money/StreakDraws.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>

#include "jobs/JobCancelled.h"
#include "jobs/ParallelShares.h"
#include "numbers/FloatLogarithms.h"
#include "simulation/fast/InstructionSets.h"

#define RUVENKA_AVX2 __attribute__((target("avx2")))

namespace ruvenka {

namespace {

// Fewer draws than this are not worth a second thread.
constexpr std::int64_t splitFrom = std::int64_t{1} << 20;
// Up to this, every sum of whole streak lengths in a double is exact whatever the order of the
// additions, so the vector sum equals the one-by-one sum.
constexpr double exactSums = 0x1p53;

// Draws taken from the generator before their logarithms, and between two looks at the stop token.
constexpr std::int64_t drawsPerBlock = 4096;

// The largest of `count` floats, none of them NaN, eight at a time.
RUVENKA_AVX2 float largestAvx2(const float* values, std::size_t count) {
    __m256 largest = _mm256_setzero_ps();
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        largest = _mm256_max_ps(largest, _mm256_loadu_ps(values + i));
    }
    alignas(32) float lanes[8];
    _mm256_store_ps(lanes, largest);
    float largestValue = *std::max_element(std::begin(lanes), std::end(lanes));
    for (; i < count; ++i) {
        largestValue = std::max(largestValue, values[i]);
    }
    return largestValue;
}

// a × c modulo 2^64 in each lane, from 32-bit products.
RUVENKA_AVX2 __m256i multiplyLow(__m256i a, std::uint64_t c) {
    const __m256i low = _mm256_set1_epi64x(static_cast<std::int64_t>(c & 0xffffffffu));
    const __m256i high = _mm256_set1_epi64x(static_cast<std::int64_t>(c >> 32));
    const __m256i cross = _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(a, 32), low),
                                           _mm256_mul_epu32(a, high));
    return _mm256_add_epi64(_mm256_mul_epu32(a, low), _mm256_slli_epi64(cross, 32));
}

// Whole numbers below 2^52 in each lane, as doubles: placed in the significand of 2^52.
RUVENKA_AVX2 __m256d smallWholeToDouble(__m256i whole) {
    const __m256d twoTo52 = _mm256_set1_pd(0x1p52);
    return _mm256_sub_pd(_mm256_or_pd(_mm256_castsi256_pd(whole), twoTo52), twoTo52);
}

// Four generators, the first `state` + one step, each moving on by four steps: the same draws in
// the same order as one generator.
RUVENKA_AVX2 std::size_t uniformFloatsAvx2(std::uint64_t state, float* out, std::size_t count) {
    const std::uint64_t step = StreakGenerator::step;
    __m256i states = _mm256_set_epi64x(
        static_cast<std::int64_t>(state + 4 * step), static_cast<std::int64_t>(state + 3 * step),
        static_cast<std::int64_t>(state + 2 * step), static_cast<std::int64_t>(state + step));
    const __m256i fourSteps = _mm256_set1_epi64x(static_cast<std::int64_t>(4 * step));
    const __m256i one = _mm256_set1_epi64x(1);
    const __m256i lowHalf = _mm256_set1_epi64x(0xffffffff);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        __m256i z = states;
        states = _mm256_add_epi64(states, fourSteps);
        z = multiplyLow(_mm256_xor_si256(z, _mm256_srli_epi64(z, 30)), 0xBF58476D1CE4E5B9u);
        z = multiplyLow(_mm256_xor_si256(z, _mm256_srli_epi64(z, 27)), 0x94D049BB133111EBu);
        z = _mm256_xor_si256(z, _mm256_srli_epi64(z, 31));
        // (z >> 11) + 1, at most 2^53: its halves' sum in double is exact, and the one rounding
        // is to float, as the scalar conversion rounds.
        const __m256i whole = _mm256_add_epi64(_mm256_srli_epi64(z, 11), one);
        const __m256d exact = _mm256_add_pd(
            _mm256_mul_pd(smallWholeToDouble(_mm256_srli_epi64(whole, 32)), _mm256_set1_pd(0x1p32)),
            smallWholeToDouble(_mm256_and_si256(whole, lowHalf)));
        _mm_storeu_ps(out + i, _mm_mul_ps(_mm256_cvtpd_ps(exact), _mm_set1_ps(0x1p-53f)));
    }
    return i;
}

// 1 + floor(e × scale): the streak of a draw.
double streakLength(float exponential, double scale) {
    // Below this, truncation to a 64-bit integer is the floor and the fast way to it.
    constexpr double truncatable = 0x1p62;
    const double further = static_cast<double>(exponential) * scale;
    return 1.0 + (further < truncatable ? static_cast<double>(static_cast<std::int64_t>(further))
                                        : std::floor(further));
}

// `sum` plus the streaks of the draws, added one by one in order.
double streakHitsOneByOne(const float* draws, std::size_t count, double scale, double sum = 0) {
    for (std::size_t i = 0; i < count; ++i) {
        sum += streakLength(draws[i], scale);
    }
    return sum;
}

// The same sum eight draws at a time: each draw widened to double, multiplied and floored as one
// by one, so every term is the same whole number.
RUVENKA_AVX2 double streakHitsAvx2(const float* draws, std::size_t count, double scale) {
    const __m256d scales = _mm256_set1_pd(scale);
    const __m256d ones = _mm256_set1_pd(1.0);
    __m256d low = _mm256_setzero_pd();
    __m256d high = _mm256_setzero_pd();
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256 eight = _mm256_loadu_ps(draws + i);
        const __m256d first = _mm256_cvtps_pd(_mm256_castps256_ps128(eight));
        const __m256d second = _mm256_cvtps_pd(_mm256_extractf128_ps(eight, 1));
        low =
            _mm256_add_pd(low, _mm256_add_pd(ones, _mm256_floor_pd(_mm256_mul_pd(first, scales))));
        high = _mm256_add_pd(high,
                             _mm256_add_pd(ones, _mm256_floor_pd(_mm256_mul_pd(second, scales))));
    }
    alignas(32) double lanes[4];
    _mm256_store_pd(lanes, _mm256_add_pd(low, high));
    return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]) +
           streakHitsOneByOne(draws + i, count - i, scale);
}

}  // namespace

StreakDraws::StreakDraws(std::uint32_t runSeed, std::int64_t wins, std::stop_token stop) {
    exponentials_.assignForOverwrite(static_cast<std::size_t>(wins));
    const int shares = wins < splitFrom ? 1 : analysisThreads();
    const bool vectors = isSupported(InstructionSet::avx2);
    std::vector<float> largest(static_cast<std::size_t>(shares), 0.0f);
    forEachShare(shares, [&](int k) {
        const std::int64_t begin = shareBegin(wins, shares, k);
        const std::int64_t end = shareBegin(wins, shares, k + 1);
        StreakGenerator generator(runSeed);
        generator.skip(static_cast<std::uint64_t>(begin));
        // Kept in a register: the shares' largest values share a cache line, and a store to it
        // on every draw had the two threads take the line from each other.
        float shareLargest = 0;
        // Block by block, so that the uniforms are still in the cache for their logarithms, taken
        // in float, the precision the draws are kept in.
        for (std::int64_t blockBegin = begin; blockBegin < end; blockBegin += drawsPerBlock) {
            const std::int64_t blockEnd = std::min(blockBegin + drawsPerBlock, end);
            float* const block = exponentials_.data() + blockBegin;
            const auto count = static_cast<std::size_t>(blockEnd - blockBegin);
            generator.fillUniformFloats({block, count});
            negateLogarithms({block, count});
            shareLargest =
                std::max(shareLargest, vectors ? largestAvx2(block, count)
                                               : *std::max_element(block, block + count));
            throwIfStopped(stop);
        }
        largest[static_cast<std::size_t>(k)] = shareLargest;
    });
    largest_ = *std::max_element(largest.begin(), largest.end());
}

void StreakGenerator::fillUniformFloats(std::span<float> out) {
    std::size_t filled = 0;
    if (isSupported(InstructionSet::avx2)) {
        filled = uniformFloatsAvx2(state_, out.data(), out.size());
        skip(filled);
    }
    for (float& value : out.subspan(filled)) {
        value = nextUniformFloat();
    }
}

std::vector<double> StreakDraws::hitsPerDay(std::span<const std::int32_t> winsPerDay,
                                            long double continuation, std::stop_token stop) const {
    std::vector<double> hits(winsPerDay.size(), 0.0);
    // floor(-ln u / -ln c): the hits after the first. At c = 0 every streak is one hit.
    const double scale =
        continuation > 0.0L ? static_cast<double>(-1.0L / std::log(continuation)) : 0.0;
    const bool vectors = isSupported(InstructionSet::avx2);
    // Whether the sum of a day of `count` draws is exact whatever the order of its additions.
    const auto exact = [&](std::int64_t count) {
        return static_cast<double>(count) * (1.0 + static_cast<double>(largest_) * scale) <
               exactSums;
    };
    // Where each share begins: about as many draws in each, cut inside a day whose sum is exact
    // in any order (a run may be one long day), else at that day's first draw.
    struct ShareStart {
        std::size_t day;
        std::int64_t dayFirstDraw;
        std::int64_t draw;
    };
    const int shares = size() < splitFrom ? 1 : analysisThreads();
    std::vector<ShareStart> starts(static_cast<std::size_t>(shares) + 1,
                                   {winsPerDay.size(), size(), size()});
    starts[0] = {0, 0, 0};
    {
        StopCheck check(stop);
        std::int64_t dayBegin = 0;
        int share = 1;
        for (std::size_t day = 0; day < winsPerDay.size() && share < shares; ++day) {
            const std::int64_t dayEnd = std::min<std::int64_t>(dayBegin + winsPerDay[day], size());
            while (share < shares && shareBegin(size(), shares, share) < dayEnd) {
                const std::int64_t target = shareBegin(size(), shares, share);
                starts[static_cast<std::size_t>(share++)] = {
                    day, dayBegin, exact(dayEnd - dayBegin) ? target : dayBegin};
            }
            dayBegin = dayEnd;
            check.tick();
        }
    }
    // The sum of a share's part of the day it begins inside, added to the day's once all ended.
    std::vector<double> heads(static_cast<std::size_t>(shares), 0.0);
    forEachShare(shares, [&](int k) {
        StopCheck check(stop);
        const ShareStart& start = starts[static_cast<std::size_t>(k)];
        const std::int64_t end = starts[static_cast<std::size_t>(k) + 1].draw;
        std::int64_t draw = start.draw;
        std::int64_t dayBegin = start.dayFirstDraw;
        for (std::size_t day = start.day; draw < end && day < winsPerDay.size(); ++day) {
            const std::int64_t dayEnd = std::min<std::int64_t>(dayBegin + winsPerDay[day], size());
            const std::int64_t partEnd = std::min(dayEnd, end);
            // Beyond exact sums the order of the additions shows: such a day is summed one by one.
            const bool inAnyOrder = vectors && exact(dayEnd - dayBegin);
            double sum = 0;
            // A check per block of draws, however long the day.
            for (; draw < partEnd; draw += itemsBetweenStopChecks) {
                const auto count =
                    static_cast<std::size_t>(std::min(itemsBetweenStopChecks, partEnd - draw));
                const float* draws = exponentials_.data() + draw;
                sum = inAnyOrder ? sum + streakHitsAvx2(draws, count, scale)
                                 : streakHitsOneByOne(draws, count, scale, sum);
                check.tick(static_cast<std::int64_t>(count));
            }
            draw = partEnd;
            (dayBegin < start.draw && day == start.day ? heads[static_cast<std::size_t>(k)]
                                                       : hits[day]) = sum;
            dayBegin = dayEnd;
        }
    });
    for (std::size_t k = 1; k < heads.size(); ++k) {
        if (starts[k].dayFirstDraw < starts[k].draw) {
            hits[starts[k].day] += heads[k];
        }
    }
    return hits;
}

}  // namespace ruvenka
