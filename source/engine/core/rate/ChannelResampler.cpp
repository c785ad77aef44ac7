#include "rate/ChannelResampler.h"

#include "rate/HostRateTaps.h"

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

bool ChannelResampler::convertsStraight(double hostRate)
{
    const auto ratio = rateRatio(hostRate);
    const auto designed = rateRatio(straightHostRate);
    return ratio.host == designed.host && ratio.model == designed.model;
}

namespace
{
// On the grid the straight conversions are designed on, a host sample is ratio.model steps, a
// model-rate sample ratio.host steps and a four-times-rate one a quarter of that. From the
// stream's start to what output m of the way back holds: both filters' delays, the chain's, and
// the way back's start position, less m host samples.
std::int64_t straightDelay(ChannelResampler::RateRatio ratio, int chainDelay)
{
    return static_cast<std::int64_t>(hostToFourTimesTaps.size() - 1) + chainDelay * ratio.host / 4 +
           static_cast<std::int64_t>(modelToHostTaps.size() - 1);
}
} // namespace

ChannelResampler::Timing ChannelResampler::timingFor(double hostRate, RateConversion conversion)
{
    const auto ratio = rateRatio(hostRate);
    if (conversion.fourTimesIn)
    {
        // Output m reads the model-rate samples up to its position, the way back's start plus m
        // host samples; the last of them waits for the last of its four, three four-times
        // samples later, which must have come in with host sample m plus the outputs held back.
        // The earliest whole number of host samples that allows is the latency.
        const std::int64_t delay = straightDelay(ratio, conversion.chainDelay);
        const std::int64_t slack = ratio.model - 1 - 3 * ratio.host / 4;
        const std::int64_t latency = (delay - slack + ratio.model - 1) / ratio.model;
        const std::int64_t beyond = std::max<std::int64_t>(0, latency * ratio.model - delay);
        const std::int64_t heldBack = (beyond + ratio.model - 1) / ratio.model;
        return {0, static_cast<int>(heldBack),
                delay - latency * ratio.model + heldBack * ratio.model};
    }
    if (!conversion.bandLimited)
        return {primingSamples, static_cast<int>((hostRate + hostRate) / modelRate), 0};
    // The silence ahead covers the reads ahead of the way in; the outputs held back, those of
    // the way out, in host samples. The way out then starts reading late by the fraction of a
    // host sample that the chain's delay runs over a whole number.
    const int wayIn = SincResampler::halfWidthFor(ratio.host, ratio.model);
    const int wayOut = SincResampler::halfWidthFor(ratio.model, ratio.host);
    const auto heldBack =
        static_cast<int>(((wayOut + 1) * ratio.host + ratio.model - 1) / ratio.model);
    return {wayIn, heldBack, (conversion.chainDelay * ratio.host) % ratio.model};
}

int ChannelResampler::latencyFor(double hostRate, RateConversion conversion)
{
    const auto timing = timingFor(hostRate, conversion);
    const auto ratio = rateRatio(hostRate);
    if (conversion.fourTimesIn)
        return timing.heldBack + static_cast<int>((straightDelay(ratio, conversion.chainDelay) -
                                                   timing.startFraction) /
                                                  ratio.model);
    const auto chain =
        conversion.bandLimited ? conversion.chainDelay * ratio.host / ratio.model : 0;
    return timing.priming + timing.heldBack + static_cast<int>(chain);
}

void ChannelResampler::prepare(double hostRate, int maximumBlockSize, RateConversion newConversion)
{
    // A host that announces no block size still gets rings; absurd sizes are cut to pieces.
    pieceSize = std::clamp(maximumBlockSize, 1, 1 << 18);
    rate = hostRate;
    conversion = newConversion;
    const auto timing = timingFor(hostRate, conversion);
    priming = timing.priming;
    heldBack = timing.heldBack;
    int reach = 8;
    if (conversion.fourTimesIn)
    {
        const auto ratio = rateRatio(hostRate);
        const auto common = std::gcd(4 * ratio.model, ratio.host);
        straightToFour.prepare(hostToFourTimesTaps, static_cast<int>(4 * ratio.model / common),
                               static_cast<int>(ratio.host / common), 0);
        straightToHost.prepare(modelToHostTaps, static_cast<int>(ratio.host),
                               static_cast<int>(ratio.model), timing.startFraction);
        reach += 4 * (straightToFour.getReach() + straightToHost.getReach());
    }
    else if (conversion.bandLimited)
    {
        const auto ratio = rateRatio(hostRate);
        sincToModel.prepare(ratio.host, ratio.model, 0);
        sincToHost.prepare(ratio.model, ratio.host, timing.startFraction);
        reach += 4 * (sincToModel.getHalfWidth() + sincToHost.getHalfWidth());
    }
    // Reads trail the newest sample by one piece plus the interpolation's reach and latency.
    const int capacity = 3 * pieceSize + reach;
    hostRing.allocate(capacity);
    fourRing.allocate(conversion.fourTimesIn ? 4 * capacity : 0);
    modelRing.allocate(capacity);
    reset(0.0f);
}

void ChannelResampler::reset(float newLeadIn)
{
    hostRing.clear();
    fourRing.clear();
    modelRing.clear();
    for (int i = 0; i < priming; ++i)
        hostRing.push(0.0f);

    // Exact fractions, each the other's inverse, keep the two conversions locked together
    // however long the stream runs.
    const auto ratio = rateRatio(rate);
    toModel.reset(ratio.host, ratio.model);
    toHost.reset(ratio.model, ratio.host);
    sincToModel.reset(0.0f);
    sincToHost.reset(newLeadIn);
    straightToFour.reset(0.0f);
    straightToHost.reset(newLeadIn);
    hostTotal = 0;
    nextModelIndex = 0;
    outputOffset = heldBack;
    leadIn = newLeadIn;
}

void ChannelResampler::takeIn(const float* samples, int n)
{
    for (int i = 0; i < n; ++i)
        hostRing.push(samples[i]);
    hostTotal += n;

    if (conversion.fourTimesIn)
    {
        straightToFour.runInto(hostRing.count(), hostRing, fourRing);
        // A model-rate slot for every four in, for the chain's outputs.
        while (modelRing.count() < fourRing.count() / 4)
            modelRing.push(0.0f);
    }
    else if (conversion.bandLimited)
        sincToModel.runInto(hostRing.count(), hostRing, modelRing);
    else
        toModel.runInto(hostTotal, hostRing, modelRing);
}

void ChannelResampler::giveOut(float* samples, int n)
{
    // A first block shorter than the latency leaves the rest of the skip to the next one.
    const std::int64_t skip = std::min<std::int64_t>(outputOffset, n);
    std::fill_n(samples, skip, leadIn);
    outputOffset -= skip;
    const std::int64_t written =
        conversion.fourTimesIn
            ? straightToHost.runInto(modelRing.count(), modelRing, samples + skip, n - skip)
        : conversion.bandLimited
            ? sincToHost.runInto(modelRing.count(), modelRing, samples + skip, n - skip)
            : toHost.runInto(toModel.produced(), modelRing, samples + skip, n - skip);
    // The exact phases always have the model samples ready; should they ever not be, silence
    // is better than passing on the input as if it were the pedal's output.
    std::fill(samples + skip + written, samples + n, 0.0f);
}

} // namespace grindle
