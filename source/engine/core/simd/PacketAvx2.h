#pragma once

#include "simd/Exp2WholeBias.h"

#include <immintrin.h>

namespace grindle::simd
{

// Eight float lanes; compiled with AVX2 but never with FMA, so products and sums round apart.
struct Avx2
{
    using V = __m256;
    static constexpr int accumulators = 12; // independent sums that fit the registers
    static constexpr int width = 8;

    static V load(const float* p) { return _mm256_loadu_ps(p); }
    static void store(float* p, V v) { _mm256_storeu_ps(p, v); }
    static V set1(float f) { return _mm256_set1_ps(f); }
    static V zero() { return _mm256_setzero_ps(); }
    static V add(V a, V b) { return _mm256_add_ps(a, b); }
    static V sub(V a, V b) { return _mm256_sub_ps(a, b); }
    static V mul(V a, V b) { return _mm256_mul_ps(a, b); }
    static V div(V a, V b) { return _mm256_div_ps(a, b); }
    static V min(V a, V b) { return _mm256_min_ps(a, b); }
    static V max(V a, V b) { return _mm256_max_ps(a, b); }
    static V floor(V x) { return _mm256_floor_ps(x); }

    static V exp2Whole(V m)
    {
        const __m256i biased = _mm256_castps_si256(_mm256_add_ps(m, _mm256_set1_ps(exp2WholeBias)));
        return _mm256_castsi256_ps(_mm256_slli_epi32(biased, 23));
    }
};

} // namespace grindle::simd
