#pragma once

#include "network/Activations.h"
#include "network/GruView.h"

// One GRU time step on packets of P::width floats, in phases that a caller may interleave with
// another network's. Every sum runs in one fixed order that does not depend on the width: the
// recurrent product accumulates column after column from zero, with the gate rows across the
// lanes, and the output dot product keeps four partial sums.
// Meant to be included only by the kernel translation units, one per instruction set.

namespace grindle::simd
{

// Lane l sums the products i = l (mod 4) in order, then (l0 + l2) + (l1 + l3): the order of a
// four-lane vector and its horizontal add, written out so that every packet shares it.
template <int H> float outputDot(const float* w, const float* h)
{
    static_assert(H % 4 == 0);
    float s[4];
    for (int l = 0; l < 4; ++l)
        s[l] = w[l] * h[l];
    for (int i = 4; i < H; i += 4)
        for (int l = 0; l < 4; ++l)
            s[l] = s[l] + w[i + l] * h[i + l];
    return (s[0] + s[2]) + (s[1] + s[3]);
}

template <class P, int H> struct GruPhases
{
    using V = typename P::V;
    static constexpr int w = P::width;
    static constexpr int chunks = H / w; // packets per gate
    static_assert(H % w == 0);

    // W_h * h for all 3H rows, into out.
    static void recurrentProduct(const GruView& m, float* out)
    {
        constexpr int rows = 3 * H;
        constexpr int vectors = rows / w;
        constexpr int block = vectors < P::accumulators ? vectors : P::accumulators;
        static_assert(vectors % block == 0);
        for (int first = 0; first < vectors; first += block)
        {
            V acc[block];
            for (int v = 0; v < block; ++v)
                acc[v] = P::zero();
            const float* column = m.recurrentWeights + first * w;
            for (int k = 0; k < H; ++k, column += rows)
            {
                const V hk = P::set1(m.state[k]);
                for (int v = 0; v < block; ++v)
                    acc[v] = P::add(acc[v], P::mul(P::load(column + v * w), hk));
            }
            for (int v = 0; v < block; ++v)
                P::store(out + (first + v) * w, acc[v]);
        }
    }

    static V inputSum(const GruView& m, float x0, float x1, int row)
    {
        const V wx = P::add(P::mul(P::set1(x0), P::load(m.inputWeights + row)),
                            P::mul(P::set1(x1), P::load(m.inputWeights + 3 * H + row)));
        return P::add(wx, P::load(m.inputBias + row));
    }

    // Reset then update gate sums, 2 * chunks packets, before the logistic.
    static void gateSums(const GruView& m, const float* recurrent, float x0, float x1, V* gates)
    {
        for (int c = 0; c < 2 * chunks; ++c)
        {
            const int row = c * w;
            const V withProduct = P::add(inputSum(m, x0, x1, row), P::load(recurrent + row));
            gates[c] = P::add(withProduct, P::load(m.recurrentBias + row));
        }
    }

    // Candidate sums, chunks packets, before the tanh; reset holds the reset gate's packets.
    static void candidateSums(const GruView& m, const float* recurrent, float x0, float x1,
                              const V* reset, V* candidate)
    {
        for (int c = 0; c < chunks; ++c)
        {
            const int row = 2 * H + c * w;
            const V product = P::add(P::load(recurrent + row), P::load(m.recurrentBias + row));
            candidate[c] = P::add(inputSum(m, x0, x1, row), P::mul(reset[c], product));
        }
    }

    // New state from the update gate and the candidate; returns the output neuron.
    static float update(const GruView& m, const V* updateGate, const V* candidate)
    {
        const V one = P::set1(1.0f);
        for (int c = 0; c < chunks; ++c)
        {
            const V z = updateGate[c];
            const V h = P::load(m.state + c * w);
            P::store(m.state + c * w, P::add(P::mul(z, h), P::mul(candidate[c], P::sub(one, z))));
        }
        return outputDot<H>(m.outputWeights, m.state) + m.outputBias;
    }
};

// One step of N networks side by side, phase by phase.
template <class P, int H, int N>
void gruSteps(const GruView* const (&m)[N], const float (&x0)[N], const float (&x1)[N],
              float (&out)[N])
{
    using G = GruPhases<P, H>;
    alignas(64) float recurrent[N][3 * H];
    for (int c = 0; c < N; ++c)
        G::recurrentProduct(*m[c], recurrent[c]);
    // All reset and update packets at once, then all candidates: independent work side by side.
    typename P::V gates[N * 2 * G::chunks], candidate[N * G::chunks];
    for (int c = 0; c < N; ++c)
        G::gateSums(*m[c], recurrent[c], x0[c], x1[c], gates + c * 2 * G::chunks);
    logistic<P, N * 2 * G::chunks>(gates);
    for (int c = 0; c < N; ++c)
        G::candidateSums(*m[c], recurrent[c], x0[c], x1[c], gates + c * 2 * G::chunks,
                         candidate + c * G::chunks);
    tanhRational<P, N * G::chunks>(candidate);
    for (int c = 0; c < N; ++c)
        out[c] = G::update(*m[c], gates + c * 2 * G::chunks + G::chunks, candidate + c * G::chunks);
}

template <class P, int H> float gruStep(const GruView& m, float x0, float x1)
{
    float out[1];
    gruSteps<P, H, 1>({&m}, {x0}, {x1}, out);
    return out[0];
}

} // namespace grindle::simd
