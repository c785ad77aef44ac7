/*
 * Maps a SIMD level to the step function built for it, for one GRU layer or the whole chain;
 * values outside the cases fall back to SSE2.
 */
#include "GruKernels.h"

namespace grindle
{

template <int H> GruStepFunction gruStepFor(SimdLevel level)
{
    switch (level)
    {
    case SimdLevel::avx512:
        return avx512GruStep<H>();
    case SimdLevel::avx2:
        return avx2GruStep<H>();
    case SimdLevel::sse2:
        break;
    }
    return sse2GruStep<H>();
}

// The template body is local to this file, so other files can link just these sizes.
template GruStepFunction gruStepFor<16>(SimdLevel);
template GruStepFunction gruStepFor<32>(SimdLevel);

ChainStepFunction chainStepFor(SimdLevel level)
{
    switch (level)
    {
    case SimdLevel::avx512:
        return avx512ChainStep();
    case SimdLevel::avx2:
        return avx2ChainStep();
    case SimdLevel::sse2:
        break;
    }
    return sse2ChainStep();
}

} // namespace grindle
