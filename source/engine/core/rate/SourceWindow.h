#pragma once

#include "rate/SampleRing.h"

#include <cstdint>
#include <vector>

namespace grindle
{

// A run of source samples in one array for a filter's dot product: straight from the ring where
// they lie in one piece, else copied, with the history in front of the stream.
class SourceWindow
{
public:
    // Makes room for runs of up to taps samples (the only call that allocates).
    void allocate(int taps) { scratch.assign(static_cast<std::size_t>(taps), 0.0f); }

    // What samples before the stream's start read as.
    void setHistory(float v) { before = v; }

    const float* at(std::int64_t first, int taps, const SampleRing& source)
    {
        if (first >= 0 && source.contiguousFrom(first) >= taps)
            return source.slotAt(first);
        for (int t = 0; t < taps; ++t)
            scratch[static_cast<std::size_t>(t)] =
                first + t < 0 ? before : source.sampleAt(first + t);
        return scratch.data();
    }

private:
    std::vector<float> scratch;
    float before = 0.0f;
};

} // namespace grindle
