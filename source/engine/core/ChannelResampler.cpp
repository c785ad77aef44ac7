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

    // Two samples of silence are the history the first interpolations read.
    hostRing.push(0.0f);
    hostRing.push(0.0f);

    toModel.reset(hostRate / modelRate);
    toHost.reset(modelRate / hostRate);
    hostTotal = 0;
    nextModelIndex = 0;
    outputOffset = latencyFor(hostRate);
    return static_cast<int>(outputOffset);
}

} // namespace grindle
