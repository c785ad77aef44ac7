#pragma once

#include "rate/ChannelResampler.h"

namespace grindle
{

// How late each drive stage makes the signal at a host rate, in host samples, worked out here
// alone: the engine reports it to the host, and both bypasses and the dry path delay by it. A
// stage can change at any time, so every delay is sized for the larger of the two at the rate.
struct StageTiming
{
    // Rates from here on are converted to the model rate and back; below, the chain runs directly.
    static constexpr double lowestResampledRate = 48000.0;

    static bool resamples(double hostRate);

    // The conversion around the chain of the base stage (linear) or the four-times stage
    // (band-limited, the chain's own delay included in its whole number of host samples; where it
    // exists, straight to four times the model rate, the stage's way up left out).
    static RateConversion conversionFor(bool fourTimes, double hostRate);

    static int latency(double hostRate, bool fourTimes);

    // What the delays that follow the stage must hold at this rate.
    static int largestLatency(double hostRate);
};

} // namespace grindle
