#pragma once

#include "FractionalResampler.h"
#include "SampleRing.h"

#include <algorithm>
#include <cstdint>

namespace grindle
{

// One channel's conversion from the host rate to the model rate and back, around a chain that
// rewrites each model-rate sample in place. Used at host rates of 48000 Hz and more.
class ChannelResampler
{
public:
    static constexpr double modelRate = 44100.0;
    // Samples of silence ahead of the input: the history the first interpolations read.
    static constexpr int primingSamples = 2;

    // The delay in host samples that this conversion gives the signal: the outputs held back at
    // the start of the stream plus the priming history.
    static int latencyFor(double hostRate) { return heldBackFor(hostRate) + primingSamples; }

    // Host and model samples in the same span of time, in lowest terms; the host rate is taken to
    // the nearest hertz.
    struct RateRatio
    {
        std::int64_t host;
        std::int64_t model;
    };
    static RateRatio rateRatio(double hostRate);

    // Allocates the rings and restarts the stream; returns latencyFor(hostRate).
    int prepare(double hostRate, int maximumBlockSize);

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
            toHost.runInto(toModel.produced(), modelRing, samples + skip, n - skip);
        // The exact phases always have the model samples ready; should they ever not be, silence
        // is better than passing on the input as if it were the pedal's output.
        std::fill(samples + skip + written, samples + n, 0.0f);
    }

    // Outputs that wait for the model-rate stream to get ahead of them.
    static int heldBackFor(double hostRate)
    {
        return static_cast<int>((hostRate + hostRate) / modelRate);
    }

    SampleRing hostRing;
    SampleRing modelRing;
    FractionalResampler toModel;
    FractionalResampler toHost;
    std::int64_t hostTotal = 0;
    std::int64_t nextModelIndex = 0;
    std::int64_t outputOffset = 0;
    int pieceSize = 1;
    double rate = modelRate;
    float leadIn = 0.0f;
};

} // namespace grindle
