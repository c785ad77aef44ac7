#pragma once

namespace grindle
{

// Instruction sets the network kernels are built for; every level computes the same bits.
enum class SimdLevel
{
    sse2,
    avx2,
    avx512
};

bool isSupported(SimdLevel level);

// The widest level this processor and operating system can run.
SimdLevel bestSimdLevel();

} // namespace grindle
