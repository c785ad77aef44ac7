/*
 * Tells which kernel level can run here, through one of three implementations chosen at compile
 * time. On x86 the first question about AVX reads the processor's and operating system's feature
 * bits once, and later ones reuse that answer. The ARM and plain builds need no detection and
 * answer with constants.
 */
#include "simd/SimdLevel.h"

#if GRINDLE_X86_KERNELS
#if defined(_MSC_VER)
#include <intrin.h>
#else
#include <cpuid.h>
#endif
#endif

namespace grindle
{

#if GRINDLE_X86_KERNELS
namespace
{

struct CpuFeatures
{
    bool avx2 = false;
    bool avx512 = false;
};

void cpuid(int leaf, int subleaf, unsigned (&regs)[4])
{
#if defined(_MSC_VER)
    int r[4];
    __cpuidex(r, leaf, subleaf);
    for (int i = 0; i < 4; ++i)
        regs[i] = static_cast<unsigned>(r[i]);
#else
    __cpuid_count(leaf, subleaf, regs[0], regs[1], regs[2], regs[3]);
#endif
}

// Reads XCR0, the register states the operating system has enabled. The instruction faults unless
// OSXSAVE is set, so detect() tests that bit first.
unsigned long long enabledRegisterState()
{
#if defined(_MSC_VER)
    return _xgetbv(0);
#else
    unsigned lo = 0, hi = 0;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return (static_cast<unsigned long long>(hi) << 32) | lo;
#endif
}

CpuFeatures detect()
{
    CpuFeatures f;
    unsigned regs[4] = {};
    cpuid(0, 0, regs);
    // Leaf 7 holds the AVX2 and AVX-512 bits; a processor that lacks it may answer with another
    // leaf's data.
    if (regs[0] < 7)
        return f;
    cpuid(1, 0, regs);
    const bool osxsave = (regs[2] & (1u << 27)) != 0;
    const bool avx = (regs[2] & (1u << 28)) != 0;
    if (!osxsave || !avx)
        return f;
    // The OS must save the wide registers on a context switch, not just the CPU have them.
    const auto xcr0 = enabledRegisterState();
    const bool ymmSaved = (xcr0 & 0x6) == 0x6;
    // 0xe6 is the 0x6 of XMM and YMM plus the mask registers and both parts of the ZMM state.
    const bool zmmSaved = (xcr0 & 0xe6) == 0xe6;
    cpuid(7, 0, regs);
    f.avx2 = ymmSaved && (regs[1] & (1u << 5)) != 0;
    // Requiring avx2 too keeps the levels nested: avx512 is never reported without it.
    f.avx512 = f.avx2 && zmmSaved && (regs[1] & (1u << 16)) != 0;
    return f;
}

const CpuFeatures& features()
{
    // Initialised on the first call, once even when several threads arrive together.
    static const CpuFeatures f = detect();
    return f;
}

} // namespace

bool isSupported(SimdLevel level)
{
    switch (level)
    {
    case SimdLevel::scalar:
    case SimdLevel::sse2:
        return true;
    case SimdLevel::avx2:
        return features().avx2;
    case SimdLevel::avx512:
        return features().avx512;
    case SimdLevel::neon:
        return false;
    }
    return false;
}

SimdLevel bestSimdLevel()
{
    if (isSupported(SimdLevel::avx512))
        return SimdLevel::avx512;
    if (isSupported(SimdLevel::avx2))
        return SimdLevel::avx2;
    // SSE2 is part of every x86-64 processor, so this needs no test.
    return SimdLevel::sse2;
}

#elif GRINDLE_NEON_KERNELS

// Advanced SIMD is part of every 64-bit ARM processor the ABI allows.
bool isSupported(SimdLevel level)
{
    return level == SimdLevel::scalar || level == SimdLevel::neon;
}

SimdLevel bestSimdLevel()
{
    return SimdLevel::neon;
}

#else

bool isSupported(SimdLevel level)
{
    return level == SimdLevel::scalar;
}

SimdLevel bestSimdLevel()
{
    return SimdLevel::scalar;
}

#endif

} // namespace grindle
