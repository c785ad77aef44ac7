/*
 * Binds the shared network templates to the Avx512 packet; the functions only return pointers, and
 * the network arithmetic runs when a caller steps through them.
 */
#include "network/ChainStep.h"
#include "network/GruKernels.h"
#include "simd/PacketAvx512.h"

namespace grindle
{

template <int H> GruStepFunction avx512GruStep()
{
    return &simd::gruStep<simd::Avx512, H>;
}

template GruStepFunction avx512GruStep<toneHiddenSize>();
template GruStepFunction avx512GruStep<driveHiddenSize>();

ChainStepFunction avx512ChainStep()
{
    return &simd::chainSteps<simd::Avx512>;
}

PairKernels avx512PairKernels()
{
    return simd::sideBySide<simd::Avx512>();
}

template <int DH> FourTimesKernels avx512FourTimesKernels()
{
    // Of a sample's four drive steps, the first can carry the previous sample's tone step; the
    // other three run the drive network alone.
    return simd::fourTimesSideBySide<simd::Avx512, DH>();
}

template FourTimesKernels avx512FourTimesKernels<driveHiddenSize>();
template FourTimesKernels avx512FourTimesKernels<toneHiddenSize>();

} // namespace grindle
