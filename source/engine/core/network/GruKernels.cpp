/*
 * Maps a SimdLevel to the kernels built for it, with one switch per kernel family. The
 * preprocessor guards remove the cases whose functions the build does not define, so such a level
 * ends at the scalar kernels. Nothing here asks the CPU what it can run: the caller must, as
 * GruModel::useSimdLevel does before it takes the pointer.
 */
#include "network/GruKernels.h"

namespace grindle
{

template <int H> GruStepFunction gruStepFor(SimdLevel level)
{
    switch (level)
    {
#if GRINDLE_X86_KERNELS
    case SimdLevel::avx512:
        return avx512GruStep<H>();
    case SimdLevel::avx2:
        return avx2GruStep<H>();
    case SimdLevel::sse2:
        return sse2GruStep<H>();
#endif
#if GRINDLE_NEON_KERNELS
    case SimdLevel::neon:
        return neonGruStep<H>();
#endif
    // Reached by a level whose case is compiled out too: neon in a build with only the x86 kernels
    // leaves the switch here and gets the scalar step.
    default:
        break;
    }
    return scalarGruStep<H>();
}

template GruStepFunction gruStepFor<driveHiddenSize>(SimdLevel);
template GruStepFunction gruStepFor<toneHiddenSize>(SimdLevel);

ChainStepFunction chainStepFor(SimdLevel level)
{
    switch (level)
    {
#if GRINDLE_X86_KERNELS
    case SimdLevel::avx512:
        return avx512ChainStep();
    case SimdLevel::avx2:
        return avx2ChainStep();
    case SimdLevel::sse2:
        return sse2ChainStep();
#endif
#if GRINDLE_NEON_KERNELS
    case SimdLevel::neon:
        return neonChainStep();
#endif
    default:
        break;
    }
    return scalarChainStep();
}

PairKernels pairKernelsFor(SimdLevel level)
{
    switch (level)
    {
#if GRINDLE_X86_KERNELS
    case SimdLevel::avx512:
        return avx512PairKernels();
    case SimdLevel::avx2:
        return avx2PairKernels();
    case SimdLevel::sse2:
        return sse2PairKernels();
#endif
#if GRINDLE_NEON_KERNELS
    case SimdLevel::neon:
        return neonPairKernels();
#endif
    default:
        break;
    }
    return scalarPairKernels();
}

template <int DH> FourTimesKernels fourTimesKernelsFor(SimdLevel level)
{
    switch (level)
    {
#if GRINDLE_X86_KERNELS
    case SimdLevel::avx512:
        return avx512FourTimesKernels<DH>();
    case SimdLevel::avx2:
        return avx2FourTimesKernels<DH>();
    case SimdLevel::sse2:
        return sse2FourTimesKernels<DH>();
#endif
#if GRINDLE_NEON_KERNELS
    case SimdLevel::neon:
        return neonFourTimesKernels<DH>();
#endif
    default:
        break;
    }
    return scalarFourTimesKernels<DH>();
}

// Callers see only the declaration in the header, so a drive size not instantiated here would
// compile but fail to link.
template FourTimesKernels fourTimesKernelsFor<driveHiddenSize>(SimdLevel);
template FourTimesKernels fourTimesKernelsFor<toneHiddenSize>(SimdLevel);

} // namespace grindle
