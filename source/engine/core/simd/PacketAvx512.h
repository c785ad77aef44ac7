/*
 * Wraps the AVX-512F intrinsics in the same static interface as the other packets, so that kernel
 * code written against that interface can run sixteen lanes at a time.
 */
#pragma once

#include "simd/Exp2WholeBias.h"

#include <immintrin.h>

namespace grindle::simd
{

// Sixteen float lanes (AVX-512F), without FMA like the other widths.
struct Avx512
{
    using V = __m512;
    // AVX-512 has 32 vector registers, so 24 sums leave eight for operands and products.
    static constexpr int accumulators = 24; // independent sums that fit the registers
    static constexpr int width = 16;

    static V load(const float* p) { return _mm512_loadu_ps(p); }
    static void store(float* p, V v) { _mm512_storeu_ps(p, v); }
    static V set1(float f) { return _mm512_set1_ps(f); }
    static V zero() { return _mm512_setzero_ps(); }
    static V add(V a, V b) { return _mm512_add_ps(a, b); }
    static V sub(V a, V b) { return _mm512_sub_ps(a, b); }
    static V mul(V a, V b) { return _mm512_mul_ps(a, b); }
    static V div(V a, V b) { return _mm512_div_ps(a, b); }
    // When either operand is NaN, b is returned, so the operand order matters.
    static V min(V a, V b) { return _mm512_min_ps(a, b); }
    static V max(V a, V b) { return _mm512_max_ps(a, b); }
    static V floor(V x)
    {
        return _mm512_roundscale_ps(x, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    }

    static V exp2Whole(V m)
    {
        // For m = 3 the sum is 2^23 + 130; the shift leaves exponent 130, which is 2^3 = 8.
        const __m512i biased = _mm512_castps_si512(_mm512_add_ps(m, _mm512_set1_ps(exp2WholeBias)));
        return _mm512_castsi512_ps(_mm512_slli_epi32(biased, 23));
    }
};

} // namespace grindle::simd
