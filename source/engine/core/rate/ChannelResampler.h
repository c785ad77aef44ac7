#pragma once

#include "rate/FractionalResampler.h"
#include "rate/SampleRing.h"
#include "rate/SincResampler.h"

#include <algorithm>
#include <cstdint>

namespace grindle
{

// Linear interpolation, or band-limited conversion around a chain that delays by chainDelay
// model-rate samples. The band-limited one keeps its lines of conversion 90 dB down, where
// the linear one leaves them at -50 to -60 dB, and makes the whole delay, the chain's
// included, a whole number of host samples.
struct RateConversion
{
    bool bandLimited = false;
    int chainDelay = 0;
};

// One channel's conversion from the host rate to the model rate and back, around a chain that
// rewrites each model-rate sample in place. Used at host rates of 48000 Hz and more.
class ChannelResampler
{
public:
    static constexpr double modelRate = 44100.0;
    // Samples of silence ahead of the input: the history the first linear interpolations read.
    static constexpr int primingSamples = 2;

    // The delay in host samples that this conversion and its chain give the signal: the outputs
    // held back at the start of the stream plus the priming history (plus, band-limited, the
    // chain's delay).
    static int latencyFor(double hostRate, RateConversion conversion = {});

    // Host and model samples in the same span of time, in lowest terms; the host rate is taken to
    // the nearest hertz.
    struct RateRatio
    {
        std::int64_t host;
        std::int64_t model;
    };
    static RateRatio rateRatio(double hostRate);

    // Allocates the rings and restarts the stream.
    void prepare(double hostRate, int maximumBlockSize, RateConversion conversion = {});

    // Restarts the stream as prepare did, without allocating. The outputs held back at the start
    // are set to leadIn: what the chain makes of silence.
    void reset(float leadIn);

    // Converts numSamples samples in place; chain(float* samples, int count) rewrites runs of
    // model-rate samples in place, each sample once, in order. Blocks longer than the announced
    // maximum are cut into pieces the rings can hold.
    template <class Chain> void process(float* samples, int numSamples, Chain&& chain)
    {
        for (int done = 0; done < numSamples;)
        {
            const int n = std::min(pieceSize, numSamples - done);
            processPiece(samples + done, n, chain);
            done += n;
        }
    }

private:
    template <class Chain> void processPiece(float* samples, int n, Chain& chain)
    {
        for (int i = 0; i < n; ++i)
            hostRing.push(samples[i]);
        hostTotal += n;

        if (conversion.bandLimited)
            sincToModel.runInto(hostRing.count(), hostRing, modelRing);
        else
            toModel.runInto(hostTotal, hostRing, modelRing);
        while (nextModelIndex < modelRing.count())
        {
            const std::int64_t run = modelRing.contiguousFrom(nextModelIndex);
            if (run > 0)
                chain(modelRing.slotAt(nextModelIndex), static_cast<int>(run));
            nextModelIndex += std::max<std::int64_t>(run, 1);
        }

        // A first block shorter than the latency leaves the rest of the skip to the next one.
        const std::int64_t skip = std::min<std::int64_t>(outputOffset, n);
        std::fill_n(samples, skip, leadIn);
        outputOffset -= skip;
        const std::int64_t written =
            conversion.bandLimited
                ? sincToHost.runInto(modelRing.count(), modelRing, samples + skip, n - skip)
                : toHost.runInto(toModel.produced(), modelRing, samples + skip, n - skip);
        // The exact phases always have the model samples ready; should they ever not be, silence
        // is better than passing on the input as if it were the pedal's output.
        std::fill(samples + skip + written, samples + n, 0.0f);
    }

    struct Timing
    {
        int priming;
        int heldBack;
        // Where the conversion back starts reading: startFraction / RateRatio::host model samples.
        std::int64_t startFraction;
    };
    static Timing timingFor(double hostRate, RateConversion conversion);

    SampleRing hostRing;
    SampleRing modelRing;
    FractionalResampler toModel;
    FractionalResampler toHost;
    SincResampler sincToModel;
    SincResampler sincToHost;
    RateConversion conversion;
    int priming = primingSamples;
    int heldBack = 0;
    std::int64_t hostTotal = 0;
    std::int64_t nextModelIndex = 0;
    std::int64_t outputOffset = 0;
    int pieceSize = 1;
    double rate = modelRate;
    float leadIn = 0.0f;
};

} // namespace grindle
