/*
 * Builds the same network templates on the Scalar packet, so this level follows the same sequence
 * of operations as the vector ones.
 */
#include "network/ChainStep.h"
#include "network/GruKernels.h"
#include "simd/PacketScalar.h"

namespace grindle
{

template <int H> GruStepFunction scalarGruStep()
{
    return &simd::gruStep<simd::Scalar, H>;
}

template GruStepFunction scalarGruStep<driveHiddenSize>();
template GruStepFunction scalarGruStep<toneHiddenSize>();

ChainStepFunction scalarChainStep()
{
    return &simd::chainSteps<simd::Scalar>;
}

PairKernels scalarPairKernels()
{
    // Pairing interleaves the two channels' phases but leaves each channel's own arithmetic
    // unchanged, so its output matches a run alone.
    return simd::sideBySide<simd::Scalar>();
}

template <int DH> FourTimesKernels scalarFourTimesKernels()
{
    return simd::fourTimesSideBySide<simd::Scalar, DH>();
}

template FourTimesKernels scalarFourTimesKernels<driveHiddenSize>();
template FourTimesKernels scalarFourTimesKernels<toneHiddenSize>();

} // namespace grindle
