#pragma once

#include "simd/Exp2WholeBias.h"

#include <emmintrin.h>

namespace grindle::simd
{

// Four float lanes with SSE2 only. min and max keep the instructions' rule: when an operand is
// NaN the second one is returned, which the activations rely on to let NaN through.
struct Sse2
{
    using V = __m128;
    static constexpr int accumulators = 12; // independent sums that fit the registers
    static constexpr int width = 4;

    static V load(const float* p) { return _mm_loadu_ps(p); }
    static void store(float* p, V v) { _mm_storeu_ps(p, v); }
    static V set1(float f) { return _mm_set1_ps(f); }
    static V zero() { return _mm_setzero_ps(); }
    static V add(V a, V b) { return _mm_add_ps(a, b); }
    static V sub(V a, V b) { return _mm_sub_ps(a, b); }
    static V mul(V a, V b) { return _mm_mul_ps(a, b); }
    static V div(V a, V b) { return _mm_div_ps(a, b); }
    static V min(V a, V b) { return _mm_min_ps(a, b); }
    static V max(V a, V b) { return _mm_max_ps(a, b); }

    // Exact for |x| < 2^31, which covers every finite argument it gets here.
    static V floor(V x)
    {
        const V t = _mm_cvtepi32_ps(_mm_cvttps_epi32(x));
        return _mm_sub_ps(t, _mm_and_ps(_mm_cmpgt_ps(t, x), _mm_set1_ps(1.0f)));
    }

    // 2^m for whole-numbered m, built in the exponent field.
    static V exp2Whole(V m)
    {
        const __m128i biased = _mm_castps_si128(_mm_add_ps(m, _mm_set1_ps(exp2WholeBias)));
        return _mm_castsi128_ps(_mm_slli_epi32(biased, 23));
    }
};

} // namespace grindle::simd
