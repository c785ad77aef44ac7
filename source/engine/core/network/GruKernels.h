#pragma once

#include "network/ChainBlock.h"
#include "network/GruView.h"
#include "simd/SimdLevel.h"

namespace grindle
{

// The forward step for hidden size H (driveHiddenSize or toneHiddenSize), the fused
// drive-then-tone run, two channels' runs side by side and the drive step beside a tone step,
// built for the given level. Each level lives in its own translation unit
// compiled for that instruction set; callers pick one and keep it. A level this build has no
// kernels for gives the scalar ones.
template <int H> GruStepFunction gruStepFor(SimdLevel level);
ChainStepFunction chainStepFor(SimdLevel level);
PairKernels pairKernelsFor(SimdLevel level);
DriveBesideToneFunction driveBesideToneFor(SimdLevel level);

template <int H> GruStepFunction scalarGruStep();
ChainStepFunction scalarChainStep();
PairKernels scalarPairKernels();
DriveBesideToneFunction scalarDriveBesideTone();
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
DriveBesideToneFunction sse2DriveBesideTone();
DriveBesideToneFunction avx2DriveBesideTone();
DriveBesideToneFunction avx512DriveBesideTone();
// Defined in 64-bit ARM builds only.
template <int H> GruStepFunction neonGruStep();
ChainStepFunction neonChainStep();
PairKernels neonPairKernels();
DriveBesideToneFunction neonDriveBesideTone();

} // namespace grindle
