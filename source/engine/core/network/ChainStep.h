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

// The drive step of one sample beside the tone step of the sample before: returns the drive
// output and writes the tone output.
template <class P>
float driveBesideTone(const GruView& drive, const GruView& tone, float x0, float x1, float toneX0,
                      float toneX1, float* toneOutput)
{
    using D = GruPhases<P, driveHiddenSize>;
    using T = GruPhases<P, toneHiddenSize>;
    alignas(64) float driveProduct[3 * driveHiddenSize];
    alignas(64) float toneProduct[3 * toneHiddenSize];
    typename P::V gates[2 * D::chunks + 2 * T::chunks];
    typename P::V candidates[D::chunks + T::chunks];
    typename P::V* toneGates = gates + 2 * D::chunks;
    typename P::V* toneCandidates = candidates + D::chunks;
    T::recurrentProduct(tone, toneProduct);
    D::recurrentProduct(drive, driveProduct);
    D::gateSums(drive, driveProduct, x0, x1, gates);
    T::gateSums(tone, toneProduct, toneX0, toneX1, toneGates);
    logistic<P, 2 * D::chunks + 2 * T::chunks>(gates);
    D::candidateSums(drive, driveProduct, x0, x1, gates, candidates);
    T::candidateSums(tone, toneProduct, toneX0, toneX1, toneGates, toneCandidates);
    tanhRational<P, D::chunks + T::chunks>(candidates);
    const float driven = D::update(drive, gates + D::chunks, candidates);
    *toneOutput = T::update(tone, toneGates + T::chunks, toneCandidates);
    return driven;
}

template <class P> void chainSteps(const GruView& drive, const GruView& tone, const ChainBlock& b)
{
    if (b.count <= 0)
        return;
    float driven = gruStep<P, driveHiddenSize>(drive, b.input[0], b.driveCondition[0]);
    // The output may overwrite the input: sample i is read before sample i - 1 is written.
    for (int i = 1; i < b.count; ++i)
        driven = driveBesideTone<P>(drive, tone, b.input[i], b.driveCondition[i], driven,
                                    b.toneCondition[i - 1], b.output + i - 1);
    b.output[b.count - 1] = gruStep<P, toneHiddenSize>(tone, driven, b.toneCondition[b.count - 1]);
}

} // namespace grindle::simd
