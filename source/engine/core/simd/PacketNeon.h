#pragma once

#include "simd/Exp2WholeBias.h"

#include <arm_neon.h>

namespace grindle::simd
{

// Four float lanes with AArch64's Advanced SIMD. Products and sums round one at a time: no fused
// multiply-add intrinsic, and contraction is off, so the bits are those of the x86 packets.
// min and max follow the x86 rule rather than NEON's own (which returns NaN for any NaN operand):
// when an operand is NaN the second one is returned, which the activations rely on.
struct Neon
{
    using V = float32x4_t;
    static constexpr int accumulators = 12; // independent sums, as in the other four-lane packets
    static constexpr int width = 4;

    static V load(const float* p) { return vld1q_f32(p); }
    static void store(float* p, V v) { vst1q_f32(p, v); }
    static V set1(float f) { return vdupq_n_f32(f); }
    static V zero() { return vdupq_n_f32(0.0f); }
    static V add(V a, V b) { return vaddq_f32(a, b); }
    static V sub(V a, V b) { return vsubq_f32(a, b); }
    static V mul(V a, V b) { return vmulq_f32(a, b); }
    static V div(V a, V b) { return vdivq_f32(a, b); }
    static V min(V a, V b) { return vbslq_f32(vcltq_f32(a, b), a, b); }
    static V max(V a, V b) { return vbslq_f32(vcgtq_f32(a, b), a, b); }
    static V floor(V x) { return vrndmq_f32(x); }

    // 2^m for whole-numbered m, built in the exponent field; the conversion saturates and takes
    // NaN to 0, so no argument is undefined.
    static V exp2Whole(V m)
    {
        const uint32x4_t biased = vreinterpretq_u32_f32(vaddq_f32(m, vdupq_n_f32(exp2WholeBias)));
        return vreinterpretq_f32_u32(vshlq_n_u32(biased, 23));
    }
};

} // namespace grindle::simd
