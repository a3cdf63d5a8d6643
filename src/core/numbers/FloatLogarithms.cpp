#include "numbers/FloatLogarithms.h"

#include <immintrin.h>

#include <cmath>
#include <cstdint>

#define RUVENKA_AVX2_FMA __attribute__((target("avx2,fma")))

namespace ruvenka {

namespace {

// log(x) = log1p(z / c - 1) + log(c) + k ln 2, with x = 2^k z, z in [offset, 2 offset) and c
// near the centre of z's sixteenth of that range: the library's table of 1/c and log(c), its
// ln 2 and its polynomial for log1p.
constexpr std::uint32_t offset = 0x3f330000;
constexpr double inverseCentres[16] = {
    0x1.661ec79f8f3bep+0, 0x1.571ed4aaf883dp+0,
    0x1.49539f0f010bp+0,  0x1.3c995b0b80385p+0,
    0x1.30d190c8864a5p+0, 0x1.25e227b0b8eap+0,
    0x1.1bb4a4a1a343fp+0, 0x1.12358f08ae5bap+0,
    0x1.0953f419900a7p+0, 0x1p+0,
    0x1.e608cfd9a47acp-1, 0x1.ca4b31f026aap-1,
    0x1.b2036576afce6p-1, 0x1.9c2d163a1aa2dp-1,
    0x1.886e6037841edp-1, 0x1.767dcf5534862p-1,
};
constexpr double logCentres[16] = {
    -0x1.57bf7808caadep-2, -0x1.2bef0a7c06ddbp-2,
    -0x1.01eae7f513a67p-2, -0x1.b31d8a68224e9p-3,
    -0x1.6574f0ac07758p-3, -0x1.1aa2bc79c81p-3,
    -0x1.a4e76ce8c0e5ep-4, -0x1.1973c5a611cccp-4,
    -0x1.252f438e10c1ep-5, 0x0p+0,
    0x1.aa5aa5df25984p-5,  0x1.c5e53aa362eb4p-4,
    0x1.526e57720db08p-3,  0x1.bc2860d22477p-3,
    0x1.1058bc8a07ee1p-2,  0x1.4043057b6ee09p-2,
};
constexpr double ln2 = 0x1.62e42fefa39efp-1;
constexpr double poly0 = -0x1.00ea348b88334p-2;
constexpr double poly1 = 0x1.5575b0be00b6ap-2;
constexpr double poly2 = -0x1.ffffef20a4123p-2;

void negateOneByOne(float* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = -std::log(values[i]);
    }
}

// -log of four floats whose bits are `bits`, in double until the one rounding to float.
RUVENKA_AVX2_FMA inline __attribute__((always_inline)) __m128 negatedLogarithms4(__m128i bits) {
    const __m128i fromOffset = _mm_sub_epi32(bits, _mm_set1_epi32(static_cast<int>(offset)));
    const __m128i index = _mm_and_si128(_mm_srli_epi32(fromOffset, 19), _mm_set1_epi32(15));
    const __m128i exponent = _mm_srai_epi32(fromOffset, 23);
    const __m128i zBits = _mm_sub_epi32(
        bits, _mm_and_si128(fromOffset, _mm_set1_epi32(static_cast<int>(0xff800000u))));
    const __m256d z = _mm256_cvtps_pd(_mm_castsi128_ps(zBits));
    // Masked gathers with every lane on: the plain ones start from an undefined register.
    const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    const __m256d inverseCentre =
        _mm256_mask_i32gather_pd(_mm256_setzero_pd(), inverseCentres, index, all, 8);
    const __m256d logCentre =
        _mm256_mask_i32gather_pd(_mm256_setzero_pd(), logCentres, index, all, 8);
    const __m256d r = _mm256_fmsub_pd(z, inverseCentre, _mm256_set1_pd(1.0));
    const __m256d y0 =
        _mm256_fmadd_pd(_mm256_cvtepi32_pd(exponent), _mm256_set1_pd(ln2), logCentre);
    const __m256d r2 = _mm256_mul_pd(r, r);
    __m256d y = _mm256_fmadd_pd(_mm256_set1_pd(poly1), r, _mm256_set1_pd(poly2));
    y = _mm256_fmadd_pd(_mm256_set1_pd(poly0), r2, y);
    y = _mm256_fmadd_pd(y, r2, _mm256_add_pd(y0, r));
    return _mm_xor_ps(_mm256_cvtpd_ps(y), _mm_set1_ps(-0.0f));
}

RUVENKA_AVX2_FMA void negateAvx2Fma(float* values, std::size_t count) {
    // Normal positive floats, the library's main path; others take its special ones.
    const __m256i lowest = _mm256_set1_epi32(0x00800000);
    const __m256i span = _mm256_set1_epi32(0x7f800000 - 0x00800000);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i bits = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values + i));
        // Unsigned bits - lowest < span, as a signed comparison of both shifted by 2^31.
        const __m256i flip = _mm256_set1_epi32(static_cast<int>(0x80000000u));
        const __m256i inRange = _mm256_cmpgt_epi32(
            _mm256_xor_si256(span, flip), _mm256_xor_si256(_mm256_sub_epi32(bits, lowest), flip));
        if (_mm256_movemask_epi8(inRange) != -1) {
            negateOneByOne(values + i, 8);
            continue;
        }
        const __m128 low = negatedLogarithms4(_mm256_castsi256_si128(bits));
        const __m128 high = negatedLogarithms4(_mm256_extracti128_si256(bits, 1));
        _mm256_storeu_ps(values + i, _mm256_set_m128(high, low));
    }
    negateOneByOne(values + i, count - i);
}

bool hasAvx2Fma() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    }();
    return has;
}

}  // namespace

void negateLogarithms(std::span<float> values) {
    if (hasAvx2Fma()) {
        negateAvx2Fma(values.data(), values.size());
    } else {
        negateOneByOne(values.data(), values.size());
    }
}

}  // namespace ruvenka
