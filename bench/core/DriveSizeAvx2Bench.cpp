// The drive sizes at the AVX2 level; a size the packets of eight do not divide (20) costs what the
// next one up does, with its extra units' weights zero.

#include "DriveSizeBench.h"
#include "simd/PacketAvx2.h"

namespace
{
const bool registered = grindle::bench::registerDriveSizes<grindle::simd::Avx2, 16, 24, 32>(
    grindle::SimdLevel::avx2, "avx2");
} // namespace
