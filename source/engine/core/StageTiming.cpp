/*
 * Picks the rate conversion around the chain from the host rate and the drive stage, and derives
 * the delay from that same choice, so the two stay in step.
 */
#include "StageTiming.h"

#include "PedalChain.h"

#include <algorithm>
#include <cmath>

namespace grindle
{

bool StageTiming::resamples(double hostRate)
{
    // NaN already fails the comparison; the finiteness test is there to turn away infinity.
    return hostRate >= lowestResampledRate && std::isfinite(hostRate);
}

RateConversion StageTiming::conversionFor(bool fourTimes, double hostRate)
{
    // What the four-times stage leaves out would be lost again in the linear conversion's lines.
    if (!fourTimes)
        return {};
    if (ChannelResampler::convertsStraight(hostRate))
        return {true, FourTimesRate::downDelay, true};
    return {true, PedalChain::oversampledLatency};
}

int StageTiming::latency(double hostRate, bool fourTimes)
{
    // Without conversion a chain sample is a host sample, so the stage's delay counts unchanged.
    if (!resamples(hostRate))
        return fourTimes ? PedalChain::oversampledLatency : 0;
    return ChannelResampler::latencyFor(hostRate, conversionFor(fourTimes, hostRate));
}

int StageTiming::largestLatency(double hostRate)
{
    return std::max(latency(hostRate, false), latency(hostRate, true));
}

} // namespace grindle
