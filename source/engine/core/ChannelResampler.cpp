#include "ChannelResampler.h"

#include <cmath>
#include <numeric>

namespace grindle
{

ChannelResampler::RateRatio ChannelResampler::rateRatio(double hostRate)
{
    // Below 2^31, as the phases need; NaN lands on the upper end.
    const double hertz = hostRate < 1.0e9 ? std::max(std::round(hostRate), 1.0) : 1.0e9;
    const auto host = static_cast<std::int64_t>(hertz);
    const auto model = static_cast<std::int64_t>(modelRate);
    const auto common = std::gcd(host, model);
    return {host / common, model / common};
}

int ChannelResampler::prepare(double hostRate, int maximumBlockSize)
{
    // A host that announces no block size still gets rings; absurd sizes are cut to pieces.
    pieceSize = std::clamp(maximumBlockSize, 1, 1 << 18);
    // Reads trail the newest sample by one piece plus a few samples of interpolation and latency.
    const int capacity = 3 * pieceSize + 8;
    hostRing.allocate(capacity);
    modelRing.allocate(capacity);
    rate = hostRate;
    reset(0.0f);
    return latencyFor(hostRate);
}

void ChannelResampler::reset(float newLeadIn)
{
    hostRing.clear();
    modelRing.clear();
    for (int i = 0; i < primingSamples; ++i)
        hostRing.push(0.0f);

    // Exact fractions, each the other's inverse, keep the two conversions locked together
    // however long the stream runs.
    const auto ratio = rateRatio(rate);
    toModel.reset(ratio.host, ratio.model);
    toHost.reset(ratio.model, ratio.host);
    hostTotal = 0;
    nextModelIndex = 0;
    outputOffset = heldBackFor(rate);
    leadIn = newLeadIn;
}

} // namespace grindle
