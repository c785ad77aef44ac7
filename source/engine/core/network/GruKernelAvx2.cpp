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

ChainPairFunction avx2ChainPair()
{
    return &simd::chainPairSteps<simd::Avx2>;
}

DriveBesideToneFunction avx2DriveBesideTone()
{
    return &simd::driveBesideTone<simd::Avx2>;
}

} // namespace grindle
