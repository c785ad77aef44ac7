#pragma once

// The logistic and tanh kernels on float packets, with fixed constants so that every
// instruction set gives the same bits. Constants first in min and max: a NaN argument is the
// second operand and is returned, so NaN passes through both kernels.
// Meant to be included only by the kernel translation units, one per instruction set.

namespace grindle::simd
{

// exp(a), clamped to the float range; returns a itself where a is larger than the result.
template <class P> typename P::V clampedExp(typename P::V a)
{
    using V = typename P::V;
    const V u = P::max(P::set1(-88.37626f), P::min(P::set1(88.37627f), a));
    const V m = P::floor(P::add(P::mul(u, P::set1(1.442695f)), P::set1(0.5f)));
    const V t =
        P::sub(P::sub(u, P::mul(m, P::set1(0.693359375f))), P::mul(m, P::set1(-0.00021219444f)));
    V p = P::set1(0.00019875691f);
    p = P::add(P::mul(p, t), P::set1(0.0013981999f));
    p = P::add(P::mul(p, t), P::set1(0.008333452f));
    p = P::add(P::mul(p, t), P::set1(0.041665796f));
    p = P::add(P::mul(p, t), P::set1(0.16666666f));
    p = P::add(P::mul(p, t), P::set1(0.5f));
    const V e = P::add(P::add(P::mul(p, P::mul(t, t)), t), P::set1(1.0f));
    return P::max(P::mul(e, P::exp2Whole(m)), a);
}

template <class P> typename P::V logistic(typename P::V v)
{
    const auto one = P::set1(1.0f);
    return P::div(one, P::add(clampedExp<P>(P::neg(v)), one));
}

template <class P> typename P::V tanhRational(typename P::V v)
{
    using V = typename P::V;
    const V u = P::max(P::set1(-9.0f), P::min(P::set1(9.0f), v));
    const V s = P::mul(u, u);
    V p = P::set1(-2.7607684e-16f);
    p = P::add(P::mul(p, s), P::set1(2.000188e-13f));
    p = P::add(P::mul(p, s), P::set1(-8.604672e-11f));
    p = P::add(P::mul(p, s), P::set1(5.1222973e-08f));
    p = P::add(P::mul(p, s), P::set1(1.48572235e-05f));
    p = P::add(P::mul(p, s), P::set1(0.00063726195f));
    p = P::add(P::mul(p, s), P::set1(0.0048935246f));
    p = P::mul(p, u);
    V q = P::set1(1.1982584e-06f);
    q = P::add(P::mul(q, s), P::set1(0.00011853471f));
    q = P::add(P::mul(q, s), P::set1(0.0022684347f));
    q = P::add(P::mul(q, s), P::set1(0.004893525f));
    return P::div(p, q);
}

} // namespace grindle::simd
