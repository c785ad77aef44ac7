#pragma once

#include "network/ChainBlock.h"
#include "network/GruView.h"
#include "simd/SimdLevel.h"

namespace grindle
{

// The forward step for hidden size H (driveHiddenSize or toneHiddenSize), the fused
// drive-then-tone run, two channels' runs side by side and the four-times drive stage's kernels for
// a drive network of DH units (driveHiddenSize or toneHiddenSize), built for the given level. Each
// level lives in its own translation unit compiled for that instruction set; callers pick one and
// keep it. A level this build has no kernels for gives the scalar ones.
template <int H> GruStepFunction gruStepFor(SimdLevel level);
ChainStepFunction chainStepFor(SimdLevel level);
PairKernels pairKernelsFor(SimdLevel level);
template <int DH> FourTimesKernels fourTimesKernelsFor(SimdLevel level);

template <int H> GruStepFunction scalarGruStep();
ChainStepFunction scalarChainStep();
PairKernels scalarPairKernels();
template <int DH> FourTimesKernels scalarFourTimesKernels();
// Defined in x86-64 builds only.
template <int H> GruStepFunction sse2GruStep();
template <int H> GruStepFunction avx2GruStep();
template <int H> GruStepFunction avx512GruStep();
ChainStepFunction sse2ChainStep();
ChainStepFunction avx2ChainStep();
ChainStepFunction avx512ChainStep();
PairKernels sse2PairKernels();
PairKernels avx2PairKernels();
PairKernels avx512PairKernels();
template <int DH> FourTimesKernels sse2FourTimesKernels();
template <int DH> FourTimesKernels avx2FourTimesKernels();
template <int DH> FourTimesKernels avx512FourTimesKernels();
// Defined in 64-bit ARM builds only.
template <int H> GruStepFunction neonGruStep();
ChainStepFunction neonChainStep();
PairKernels neonPairKernels();
template <int DH> FourTimesKernels neonFourTimesKernels();

} // namespace grindle
