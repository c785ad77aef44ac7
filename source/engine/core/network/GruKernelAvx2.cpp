/*
 * Instantiates the shared network templates for the Avx2 packet and hands them out as function
 * pointers, which callers can hold without including any packet code.
 */
#include "network/ChainStep.h"
#include "network/GruKernels.h"
#include "simd/PacketAvx2.h"

namespace grindle
{

template <int H> GruStepFunction avx2GruStep()
{
    return &simd::gruStep<simd::Avx2, H>;
}

template GruStepFunction avx2GruStep<toneHiddenSize>();
template GruStepFunction avx2GruStep<driveHiddenSize>();

ChainStepFunction avx2ChainStep()
{
    return &simd::chainSteps<simd::Avx2>;
}

PairKernels avx2PairKernels()
{
    return simd::sideBySide<simd::Avx2>();
}

template <int DH> FourTimesKernels avx2FourTimesKernels()
{
    return simd::fourTimesSideBySide<simd::Avx2, DH>();
}

// The template's body is visible only in this translation unit, so a hidden size missing here
// would fail at link time.
template FourTimesKernels avx2FourTimesKernels<driveHiddenSize>();
template FourTimesKernels avx2FourTimesKernels<toneHiddenSize>();

} // namespace grindle
