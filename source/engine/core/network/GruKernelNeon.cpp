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

PairKernels neonPairKernels()
{
    return simd::sideBySide<simd::Neon>();
}

DriveBesideToneFunction neonDriveBesideTone()
{
    return &simd::driveBesideTone<simd::Neon>;
}

} // namespace grindle
