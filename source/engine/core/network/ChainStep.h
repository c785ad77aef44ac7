#pragma once

#include "network/ChainBlock.h"
#include "network/GruStep.h"

// The drive and tone networks over a run of samples, software-pipelined: the tone step of one
// sample shares its phases with the drive step of the next, which does not depend on it. The tone
// step alone is bound by the latency of its activations; side by side with the drive step's
// activations, that latency is spent on useful work. Each network's arithmetic is unchanged.
// Meant to be included only by the kernel translation units, one per instruction set.

namespace grindle::simd
{

// The drive steps of N channels' samples, each beside the tone step of its channel's sample
// before, phase by phase: N chains' independent work in every phase. Writes each channel's drive
// output to driven and its tone output through toneOutput. DH is the drive network's hidden size.
template <class P, int N, int DH = driveHiddenSize>
void driveBesideTone(const GruView* const (&drive)[N], const GruView* const (&tone)[N],
                     const float (&x0)[N], const float (&x1)[N], const float (&toneX0)[N],
                     const float (&toneX1)[N], float (&driven)[N], float* const (&toneOutput)[N])
{
    using D = GruPhases<P, DH>;
    using T = GruPhases<P, toneHiddenSize>;
    constexpr int gateCount = 2 * D::chunks + 2 * T::chunks;
    constexpr int candidateCount = D::chunks + T::chunks;
    alignas(64) float driveProduct[N][3 * DH];
    alignas(64) float toneProduct[N][3 * toneHiddenSize];
    typename P::V gates[N * gateCount];
    typename P::V candidates[N * candidateCount];
    for (int c = 0; c < N; ++c)
    {
        T::recurrentProduct(*tone[c], toneProduct[c]);
        D::recurrentProduct(*drive[c], driveProduct[c]);
    }
    for (int c = 0; c < N; ++c)
    {
        typename P::V* g = gates + c * gateCount;
        D::gateSums(*drive[c], driveProduct[c], x0[c], x1[c], g);
        T::gateSums(*tone[c], toneProduct[c], toneX0[c], toneX1[c], g + 2 * D::chunks);
    }
    logistic<P, N * gateCount>(gates);
    for (int c = 0; c < N; ++c)
    {
        const typename P::V* g = gates + c * gateCount;
        typename P::V* n = candidates + c * candidateCount;
        D::candidateSums(*drive[c], driveProduct[c], x0[c], x1[c], g, n);
        T::candidateSums(*tone[c], toneProduct[c], toneX0[c], toneX1[c], g + 2 * D::chunks,
                         n + D::chunks);
    }
    tanhRational<P, N * candidateCount>(candidates);
    for (int c = 0; c < N; ++c)
    {
        const typename P::V* g = gates + c * gateCount;
        const typename P::V* n = candidates + c * candidateCount;
        driven[c] = D::update(*drive[c], g + D::chunks, n);
        *toneOutput[c] = T::update(*tone[c], g + 2 * D::chunks + T::chunks, n + D::chunks);
    }
}

// N channels' runs of the same length, side by side.
template <class P, int N>
void chainStepsSideBySide(const GruView* const (&drive)[N], const GruView* const (&tone)[N],
                          const ChainBlock* const (&b)[N])
{
    const int count = b[0]->count;
    if (count <= 0)
        return;
    float driven[N], x0[N], x1[N];
    for (int c = 0; c < N; ++c)
    {
        x0[c] = b[c]->input[0];
        x1[c] = b[c]->driveCondition[0];
    }
    gruSteps<P, driveHiddenSize, N>(drive, x0, x1, driven);
    for (int i = 1; i < count; ++i)
    {
        // The output may overwrite the input: sample i is read before sample i - 1 is written.
        float toneX0[N], toneX1[N];
        float* toneOutput[N];
        for (int c = 0; c < N; ++c)
        {
            x0[c] = b[c]->input[i];
            x1[c] = b[c]->driveCondition[i];
            toneX0[c] = driven[c];
            toneX1[c] = b[c]->toneCondition[i - 1];
            toneOutput[c] = b[c]->output + i - 1;
        }
        driveBesideTone<P, N>(drive, tone, x0, x1, toneX0, toneX1, driven, toneOutput);
    }
    float toned[N];
    for (int c = 0; c < N; ++c)
        x1[c] = b[c]->toneCondition[count - 1];
    gruSteps<P, toneHiddenSize, N>(tone, driven, x1, toned);
    for (int c = 0; c < N; ++c)
        b[c]->output[count - 1] = toned[c];
}

template <class P, int DH = driveHiddenSize>
float driveBesideTone(const GruView& drive, const GruView& tone, float x0, float x1, float toneX0,
                      float toneX1, float* toneOutput)
{
    float driven[1];
    driveBesideTone<P, 1, DH>({&drive}, {&tone}, {x0}, {x1}, {toneX0}, {toneX1}, driven,
                              {toneOutput});
    return driven[0];
}

template <class P> void chainSteps(const GruView& drive, const GruView& tone, const ChainBlock& b)
{
    chainStepsSideBySide<P, 1>({&drive}, {&tone}, {&b});
}

// Two channels side by side in every phase.
template <class P> PairKernels sideBySide()
{
    return {[](const GruView& driveA, const GruView& toneA, const ChainBlock& a,
               const GruView& driveB, const GruView& toneB, const ChainBlock& b) {
        chainStepsSideBySide<P, 2>({&driveA, &driveB}, {&toneA, &toneB}, {&a, &b});
    }};
}

// Two channels one after the other, for packets whose registers side by side would overflow.
template <class P> PairKernels oneAfterTheOther()
{
    return {[](const GruView& driveA, const GruView& toneA, const ChainBlock& a,
               const GruView& driveB, const GruView& toneB, const ChainBlock& b)
            {
                chainSteps<P>(driveA, toneA, a);
                chainSteps<P>(driveB, toneB, b);
            }};
}

template <class P, int DH> FourTimesKernels fourTimesSideBySide()
{
    return {&driveBesideTone<P, DH>,
            [](const GruView* const(&drive)[2], const GruView* const(&tone)[2],
               const float(&x0)[2][4], const float(&x1)[2], const float(&toneX0)[2],
               const float(&toneX1)[2], float(&driven)[2][4], float* const(&toneOutput)[2])
            {
                for (int k = 0; k < 4; ++k)
                {
                    const float x[2] = {x0[0][k], x0[1][k]};
                    float y[2];
                    if (k == 0 && toneOutput[0] != nullptr)
                        driveBesideTone<P, 2, DH>(drive, tone, x, x1, toneX0, toneX1, y,
                                                  toneOutput);
                    else
                        gruSteps<P, DH, 2>(drive, x, x1, y);
                    driven[0][k] = y[0];
                    driven[1][k] = y[1];
                }
            }};
}

template <class P, int DH> FourTimesKernels fourTimesOneAfterTheOther()
{
    return {&driveBesideTone<P, DH>,
            [](const GruView* const(&drive)[2], const GruView* const(&tone)[2],
               const float(&x0)[2][4], const float(&x1)[2], const float(&toneX0)[2],
               const float(&toneX1)[2], float(&driven)[2][4], float* const(&toneOutput)[2])
            {
                for (int c = 0; c < 2; ++c)
                    for (int k = 0; k < 4; ++k)
                        driven[c][k] =
                            k == 0 && toneOutput[0] != nullptr
                                ? driveBesideTone<P, DH>(*drive[c], *tone[c], x0[c][k], x1[c],
                                                         toneX0[c], toneX1[c], toneOutput[c])
                                : gruStep<P, DH>(*drive[c], x0[c][k], x1[c]);
            }};
}

} // namespace grindle::simd
