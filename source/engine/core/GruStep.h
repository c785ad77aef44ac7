#pragma once

#include "Activations.h"
#include "GruView.h"

#include <emmintrin.h>

// One GRU time step on packets of P::width floats. Every sum runs in one fixed order that does
// not depend on the width: the recurrent product accumulates column after column from zero, with
// the gate rows across the lanes, and the output dot product keeps four partial sums.
// Meant to be included only by the kernel translation units, one per instruction set.

namespace grindle::simd
{

template <class P, int H> float outputDot(const float* w, const float* h)
{
    __m128 s = _mm_mul_ps(_mm_loadu_ps(w), _mm_loadu_ps(h));
    for (int i = 4; i < H; i += 4)
        s = _mm_add_ps(s, _mm_mul_ps(_mm_loadu_ps(w + i), _mm_loadu_ps(h + i)));
    const __m128 pairs = _mm_add_ps(s, _mm_movehl_ps(s, s));
    return _mm_cvtss_f32(_mm_add_ss(pairs, _mm_shuffle_ps(pairs, pairs, 1)));
}

template <class P, int H> void recurrentProduct(const float* weights, const float* h, float* out)
{
    using V = typename P::V;
    constexpr int rows = 3 * H;
    constexpr int vectors = rows / P::width;
    constexpr int block = vectors < P::accumulators ? vectors : P::accumulators;
    static_assert(rows % P::width == 0 && vectors % block == 0);
    for (int first = 0; first < vectors; first += block)
    {
        V acc[block];
        for (int v = 0; v < block; ++v)
            acc[v] = P::zero();
        const float* column = weights + first * P::width;
        for (int k = 0; k < H; ++k, column += rows)
        {
            const V hk = P::set1(h[k]);
            for (int v = 0; v < block; ++v)
                acc[v] = P::add(acc[v], P::mul(P::load(column + v * P::width), hk));
        }
        for (int v = 0; v < block; ++v)
            P::store(out + (first + v) * P::width, acc[v]);
    }
}

template <class P, int H> float gruStep(const GruView& m, float x0, float x1)
{
    using V = typename P::V;
    constexpr int w = P::width;
    static_assert(H % w == 0);
    alignas(64) float recurrent[3 * H];
    recurrentProduct<P, H>(m.recurrentWeights, m.state, recurrent);

    const V in0 = P::set1(x0);
    const V in1 = P::set1(x1);
    const auto gateSum = [&](int row)
    {
        const V wx = P::add(P::mul(in0, P::load(m.inputWeights + row)),
                            P::mul(in1, P::load(m.inputWeights + 3 * H + row)));
        return P::add(wx, P::load(m.inputBias + row));
    };
    const auto gatePre = [&](int row)
    {
        const V withProduct = P::add(gateSum(row), P::load(recurrent + row));
        return P::add(withProduct, P::load(m.recurrentBias + row));
    };
    const auto recurrentSum = [&](int row)
    { return P::add(P::load(recurrent + row), P::load(m.recurrentBias + row)); };
    // All reset and update packets at once, then all candidates: independent work side by side.
    constexpr int chunks = H / w;
    V gates[2 * chunks];
    for (int c = 0; c < 2 * chunks; ++c)
        gates[c] = gatePre(c * w);
    logistic<P, 2 * chunks>(gates);
    V candidate[chunks];
    for (int c = 0; c < chunks; ++c)
        candidate[c] =
            P::add(gateSum(2 * H + c * w), P::mul(gates[c], recurrentSum(2 * H + c * w)));
    tanhRational<P, chunks>(candidate);

    const V one = P::set1(1.0f);
    for (int c = 0; c < chunks; ++c)
    {
        const V z = gates[chunks + c];
        const V h = P::load(m.state + c * w);
        P::store(m.state + c * w, P::add(P::mul(z, h), P::mul(candidate[c], P::sub(one, z))));
    }
    return outputDot<P, H>(m.outputWeights, m.state) + m.outputBias;
}

} // namespace grindle::simd
