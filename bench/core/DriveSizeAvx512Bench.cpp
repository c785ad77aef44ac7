// The drive sizes at the AVX-512 level; sizes the packets of sixteen do not divide (20, 24) cost
// what 32 does, with their extra units' weights zero.

#include "DriveSizeBench.h"
#include "simd/PacketAvx512.h"

namespace
{
const bool registered = grindle::bench::registerDriveSizes<grindle::simd::Avx512, 16, 32>(
    grindle::SimdLevel::avx512, "avx512");
} // namespace
