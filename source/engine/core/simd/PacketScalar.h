#pragma once

#include "simd/Exp2WholeBias.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace grindle::simd
{

// Four float lanes in plain C++, for processors without the x86 kernels; compilers vectorise the
// lane loops where they can. Every operation rounds as its vector instruction does, so this
// packet computes the same bits as the others.
struct Scalar
{
    struct V
    {
        float lane[4];
    };
    static constexpr int accumulators = 12; // independent sums, as in the four-lane x86 packet
    static constexpr int width = 4;

    template <class F> static V map(F f)
    {
        V r;
        for (int i = 0; i < width; ++i)
            r.lane[i] = f(i);
        return r;
    }

    static V load(const float* p)
    {
        return map([p](int i) { return p[i]; });
    }
    static void store(float* p, V v)
    {
        for (int i = 0; i < width; ++i)
            p[i] = v.lane[i];
    }
    static V set1(float f)
    {
        return map([f](int) { return f; });
    }
    static V zero() { return set1(0.0f); }
    static V add(V a, V b)
    {
        return map([&](int i) { return a.lane[i] + b.lane[i]; });
    }
    static V sub(V a, V b)
    {
        return map([&](int i) { return a.lane[i] - b.lane[i]; });
    }
    static V mul(V a, V b)
    {
        return map([&](int i) { return a.lane[i] * b.lane[i]; });
    }
    static V div(V a, V b)
    {
        return map([&](int i) { return a.lane[i] / b.lane[i]; });
    }
    // The second operand when either is NaN, as the x86 instructions do.
    static V min(V a, V b)
    {
        return map([&](int i) { return a.lane[i] < b.lane[i] ? a.lane[i] : b.lane[i]; });
    }
    static V max(V a, V b)
    {
        return map([&](int i) { return a.lane[i] > b.lane[i] ? a.lane[i] : b.lane[i]; });
    }
    static V floor(V x)
    {
        return map([&](int i) { return std::floor(x.lane[i]); });
    }

    static V exp2Whole(V m)
    {
        return map(
            [&](int i)
            {
                const auto biased = std::bit_cast<std::uint32_t>(m.lane[i] + exp2WholeBias);
                return std::bit_cast<float>(biased << 23);
            });
    }
};

} // namespace grindle::simd
