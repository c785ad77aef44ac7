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

template <class P> void chainSteps(const GruView& drive, const GruView& tone, const ChainBlock& b)
{
    using D = GruPhases<P, driveHiddenSize>;
    using T = GruPhases<P, toneHiddenSize>;
    if (b.count <= 0)
        return;
    alignas(64) float driveProduct[3 * driveHiddenSize];
    alignas(64) float toneProduct[3 * toneHiddenSize];
    typename P::V gates[2 * D::chunks + 2 * T::chunks];
    typename P::V candidates[D::chunks + T::chunks];
    typename P::V* toneGates = gates + 2 * D::chunks;
    typename P::V* toneCandidates = candidates + D::chunks;

    float driven = gruStep<P, driveHiddenSize>(drive, b.input[0], b.driveCondition[0]);
    for (int i = 1; i < b.count; ++i)
    {
        // The output may overwrite the input: read sample i before writing sample i - 1.
        const float x = b.input[i];
        const float previous = driven;
        T::recurrentProduct(tone, toneProduct);
        D::recurrentProduct(drive, driveProduct);
        D::gateSums(drive, driveProduct, x, b.driveCondition[i], gates);
        T::gateSums(tone, toneProduct, previous, b.toneCondition[i - 1], toneGates);
        logistic<P, 2 * D::chunks + 2 * T::chunks>(gates);
        D::candidateSums(drive, driveProduct, x, b.driveCondition[i], gates, candidates);
        T::candidateSums(tone, toneProduct, previous, b.toneCondition[i - 1], toneGates,
                         toneCandidates);
        tanhRational<P, D::chunks + T::chunks>(candidates);
        driven = D::update(drive, gates + D::chunks, candidates);
        b.output[i - 1] = T::update(tone, toneGates + T::chunks, toneCandidates);
    }
    b.output[b.count - 1] = gruStep<P, toneHiddenSize>(tone, driven, b.toneCondition[b.count - 1]);
}

} // namespace grindle::simd
