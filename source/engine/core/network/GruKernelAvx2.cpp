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

DriveBesideToneFunction avx2DriveBesideTone()
{
    return &simd::driveBesideTone<simd::Avx2>;
}

} // namespace grindle
