#pragma once

namespace grindle
{

// Instruction sets the network kernels are built for; every level computes the same bits. The
// scalar level runs everywhere; the others exist in x86-64 builds only.
enum class SimdLevel
{
    scalar,
    sse2,
    avx2,
    avx512
};

bool isSupported(SimdLevel level);

// The widest level this build, processor and operating system can run.
SimdLevel bestSimdLevel();

} // namespace grindle
