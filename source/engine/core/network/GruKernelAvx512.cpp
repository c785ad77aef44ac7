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

DriveBesideToneFunction avx512DriveBesideTone()
{
    return &simd::driveBesideTone<simd::Avx512>;
}

} // namespace grindle
