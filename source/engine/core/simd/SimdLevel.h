#pragma once

namespace grindle
{

// Instruction sets the network kernels are built for; every level computes the same bits. The
// scalar level runs everywhere; sse2, avx2 and avx512 exist in x86-64 builds only, neon in 64-bit
// ARM builds only.
enum class SimdLevel
{
    scalar,
    sse2,
    avx2,
    avx512,
    neon
};

bool isSupported(SimdLevel level);

// The widest level this build, processor and operating system can run.
SimdLevel bestSimdLevel();

} // namespace grindle
