// The drive sizes at the AVX2 level; a size the packets of eight do not divide (20) costs what the
// next one up does, with its extra units' weights zero.

#include "DriveSizeBench.h"
#include "simd/PacketAvx2.h"
#include "simd/SimdLevel.h"

namespace grindle::bench
{
namespace
{
const bool registered = []
{
    if (!isSupported(SimdLevel::avx2))
        return false;
    using P = simd::Avx2;
    benchmark::RegisterBenchmark("DriveSize_base_avx2", baseChainPair<P>);
    benchmark::RegisterBenchmark("DriveSize_fourTimes_avx2/16", fourTimesPair<P, 16>);
    benchmark::RegisterBenchmark("DriveSize_fourTimes_avx2/24", fourTimesPair<P, 24>);
    benchmark::RegisterBenchmark("DriveSize_fourTimes_avx2/32", fourTimesPair<P, 32>);
    return true;
}();
} // namespace
} // namespace grindle::bench
