#pragma once

// The logistic and tanh kernels on float packets, with fixed constants so that every
// instruction set gives the same bits. Constants first in min and max: a NaN argument is the
// second operand and is returned, so NaN passes through both kernels.
// Each works on K packets in place, one operation across a group of them before the next, so that
// the long dependency chains of the polynomials overlap; groups of at most twelve, which compilers
// unroll and keep in registers, where a longer run becomes a loop over arrays on the stack.
// Meant to be included only by the kernel translation units, one per instruction set.

#include <initializer_list>

namespace grindle::simd
{

// 1 / (exp(-v) + 1), exp clamped to the float range. The exponential of the definition is the
// larger of that and its unclamped argument a; the larger is always the exponential, for every a
// but NaN (where both are NaN), so the comparison is left out: within the clamp exp(a) > a, below
// it the scale is 0 > a, above it the scale is infinity. Checked over every float.
// The argument's negation is folded into the constants: w, v clamped to the mirrored range, is
// exactly -u, the clamped -v, and round-to-nearest is symmetric and addition commutes, so
// 0.5 - w * log2(e) and m * -c1 - w are the definition's u * log2(e) + 0.5 and u - m * c1, bit for
// bit (a NaN may come out with the other sign).
template <class P, int K> void logisticGroup(typename P::V* v)
{
    using V = typename P::V;
    V m[K], t[K], p[K];
    for (int j = 0; j < K; ++j)
    {
        const V w = P::min(P::set1(88.37626f), P::max(P::set1(-88.37627f), v[j]));
        m[j] = P::floor(P::sub(P::set1(0.5f), P::mul(w, P::set1(1.442695f))));
        t[j] = P::sub(P::sub(P::mul(m[j], P::set1(-0.693359375f)), w),
                      P::mul(m[j], P::set1(-0.00021219444f)));
    }
    for (int j = 0; j < K; ++j)
        p[j] = P::add(P::mul(P::set1(0.00019875691f), t[j]), P::set1(0.0013981999f));
    for (float c : {0.008333452f, 0.041665796f, 0.16666666f, 0.5f})
        for (int j = 0; j < K; ++j)
            p[j] = P::add(P::mul(p[j], t[j]), P::set1(c));
    const V one = P::set1(1.0f);
    for (int j = 0; j < K; ++j)
    {
        const V e = P::add(P::add(P::mul(p[j], P::mul(t[j], t[j])), t[j]), one);
        v[j] = P::div(one, P::add(P::mul(e, P::exp2Whole(m[j])), one));
    }
}

template <class P, int K> void tanhGroup(typename P::V* v)
{
    using V = typename P::V;
    V u[K], s[K], p[K], q[K];
    for (int j = 0; j < K; ++j)
    {
        u[j] = P::max(P::set1(-9.0f), P::min(P::set1(9.0f), v[j]));
        s[j] = P::mul(u[j], u[j]);
        p[j] = P::add(P::mul(P::set1(-2.7607684e-16f), s[j]), P::set1(2.000188e-13f));
        q[j] = P::add(P::mul(P::set1(1.1982584e-06f), s[j]), P::set1(0.00011853471f));
    }
    for (float c : {-8.604672e-11f, 5.1222973e-08f, 1.48572235e-05f, 0.00063726195f, 0.0048935246f})
        for (int j = 0; j < K; ++j)
            p[j] = P::add(P::mul(p[j], s[j]), P::set1(c));
    for (float c : {0.0022684347f, 0.004893525f})
        for (int j = 0; j < K; ++j)
            q[j] = P::add(P::mul(q[j], s[j]), P::set1(c));
    for (int j = 0; j < K; ++j)
        v[j] = P::div(P::mul(p[j], u[j]), q[j]);
}

// The largest group of at most twelve packets that divides k.
constexpr int activationGroup(int k)
{
    int g = k < 12 ? k : 12;
    while (k % g != 0)
        --g;
    return g;
}

template <class P, int K> void logistic(typename P::V* v)
{
    constexpr int g = activationGroup(K);
    for (int j = 0; j < K; j += g)
        logisticGroup<P, g>(v + j);
}

template <class P, int K> void tanhRational(typename P::V* v)
{
    constexpr int g = activationGroup(K);
    for (int j = 0; j < K; j += g)
        tanhGroup<P, g>(v + j);
}

} // namespace grindle::simd
