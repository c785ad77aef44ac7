#include "ChannelResampler.h"

namespace grindle
{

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

    toModel.reset(rate / modelRate);
    toHost.reset(modelRate / rate);
    hostTotal = 0;
    nextModelIndex = 0;
    outputOffset = heldBackFor(rate);
    leadIn = newLeadIn;
}

} // namespace grindle
