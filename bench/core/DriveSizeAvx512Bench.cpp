// The drive sizes at the AVX-512 level; sizes the packets of sixteen do not divide (20, 24) cost
// what 32 does, with their extra units' weights zero.

#include "DriveSizeBench.h"
#include "simd/PacketAvx512.h"
#include "simd/SimdLevel.h"

namespace grindle::bench
{
namespace
{
const bool registered = []
{
    if (!isSupported(SimdLevel::avx512))
        return false;
    using P = simd::Avx512;
    benchmark::RegisterBenchmark("DriveSize_base_avx512", baseChainPair<P>);
    benchmark::RegisterBenchmark("DriveSize_fourTimes_avx512/16", fourTimesPair<P, 16>);
    benchmark::RegisterBenchmark("DriveSize_fourTimes_avx512/32", fourTimesPair<P, 32>);
    return true;
}();
} // namespace
} // namespace grindle::bench
