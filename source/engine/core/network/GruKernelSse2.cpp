/*
 * Instantiates the packet-generic step, chain, pair and four-times templates with the four-lane
 * SSE2 packet and hands out the resulting kernels, without checking the CPU.
 */
#include "network/ChainStep.h"
#include "network/GruKernels.h"
#include "simd/PacketSse2.h"

namespace grindle
{

template <int H> GruStepFunction sse2GruStep()
{
    return &simd::gruStep<simd::Sse2, H>;
}

// The template's body is visible only here, so gruStepFor links only for the sizes instantiated
// here.
template GruStepFunction sse2GruStep<toneHiddenSize>();
template GruStepFunction sse2GruStep<driveHiddenSize>();

ChainStepFunction sse2ChainStep()
{
    return &simd::chainSteps<simd::Sse2>;
}

// Side by side measured slower with sixteen registers of four lanes.
PairKernels sse2PairKernels()
{
    return simd::oneAfterTheOther<simd::Sse2>();
}

template <int DH> FourTimesKernels sse2FourTimesKernels()
{
    return simd::fourTimesOneAfterTheOther<simd::Sse2, DH>();
}

template FourTimesKernels sse2FourTimesKernels<driveHiddenSize>();
template FourTimesKernels sse2FourTimesKernels<toneHiddenSize>();

} // namespace grindle
