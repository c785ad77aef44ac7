#include "network/ChainStep.h"
#include "network/GruKernels.h"
#include "simd/PacketNeon.h"

namespace grindle
{

template <int H> GruStepFunction neonGruStep()
{
    return &simd::gruStep<simd::Neon, H>;
}

template GruStepFunction neonGruStep<toneHiddenSize>();
template GruStepFunction neonGruStep<driveHiddenSize>();

ChainStepFunction neonChainStep()
{
    return &simd::chainSteps<simd::Neon>;
}

// Side by side counted 6 % more instructions in the base stage and 9 % in the four-times one,
// half of them loads and stores, for the same arithmetic: one channel alone keeps the two SIMD
// pipes of these cores busy.
PairKernels neonPairKernels()
{
    return simd::oneAfterTheOther<simd::Neon>();
}

template <int DH> FourTimesKernels neonFourTimesKernels()
{
    return simd::fourTimesOneAfterTheOther<simd::Neon, DH>();
}

template FourTimesKernels neonFourTimesKernels<driveHiddenSize>();
template FourTimesKernels neonFourTimesKernels<toneHiddenSize>();

} // namespace grindle
