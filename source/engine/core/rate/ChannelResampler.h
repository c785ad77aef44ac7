#pragma once

#include "rate/FractionalResampler.h"
#include "rate/ModelRate.h"
#include "rate/PolyphaseResampler.h"
#include "rate/SampleRing.h"
#include "rate/SincResampler.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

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
    // Band-limited straight up to four times the model rate, around a chain that makes one
    // model-rate sample of every four it takes, and from the model rate back: one filter each way
    // instead of two. chainDelay is then in four-times-rate samples, from the first of a
    // model-rate sample's four to what its output holds. Only at straightHostRate.
    bool fourTimesIn = false;
};

// One channel's conversion from the host rate to the model rate and back, around a chain that
// rewrites each model-rate sample in place. Used at host rates of 48000 Hz and more.
class ChannelResampler
{
public:
    static constexpr double modelRate = grindle::modelRate;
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

    // Whether the conversion straight to four times the model rate exists for this host rate.
    static bool convertsStraight(double hostRate);

    // Allocates the rings and restarts the stream.
    void prepare(double hostRate, int maximumBlockSize, RateConversion conversion = {});

    // Restarts the stream as prepare did, without allocating. The outputs held back at the start
    // are set to leadIn: what the chain makes of silence.
    void reset(float leadIn);

    // Converts numSamples samples in place; chain(float* samples, int count) rewrites runs of
    // model-rate samples in place, each sample once, in order. Blocks longer than the announced
    // maximum are cut into pieces the rings can hold. A chain that takes
    // (float* samples, const float* fourTimes, int count) is also given, straight to four times
    // the model rate, the four inputs of each model-rate sample (else null), and writes its
    // outputs into samples.
    template <class Chain> void process(float* samples, int numSamples, Chain&& chain)
    {
        inStep<1>({this}, {samples}, numSamples,
                  [&](float* const(&runs)[1], const float* const(&fours)[1], int count)
                  {
                      if constexpr (std::is_invocable_v<Chain&, float*, const float*, int>)
                          chain(runs[0], fours[0], count);
                      else
                          chain(runs[0], count);
                  });
    }

    // Whether the two were prepared alike and have converted as many samples since their resets,
    // so that their model-rate runs coincide.
    bool inStepWith(const ChannelResampler& other) const
    {
        return rate == other.rate && conversion.bandLimited == other.conversion.bandLimited &&
               conversion.chainDelay == other.conversion.chainDelay &&
               conversion.fourTimesIn == other.conversion.fourTimesIn &&
               pieceSize == other.pieceSize && hostTotal == other.hostTotal &&
               nextModelIndex == other.nextModelIndex && outputOffset == other.outputOffset;
    }

    // Two channels in step, given blocks of the same length, converted together: their model-rate
    // runs go to chain(float* a, float* b, int count) together, or, as process does, to
    // chain(float* a, float* b, const float* fourTimesA, const float* fourTimesB, int count).
    // The same bits as each channel's process.
    template <class Chain>
    static void processPair(ChannelResampler& a, ChannelResampler& b, float* samplesA,
                            float* samplesB, int numSamples, Chain&& chain)
    {
        inStep<2>({&a, &b}, {samplesA, samplesB}, numSamples,
                  [&](float* const(&runs)[2], const float* const(&fours)[2], int count)
                  {
                      if constexpr (std::is_invocable_v<Chain&, float*, float*, const float*,
                                                        const float*, int>)
                          chain(runs[0], runs[1], fours[0], fours[1], count);
                      else
                          chain(runs[0], runs[1], count);
                  });
    }

private:
    template <std::size_t N, class Chain>
    static void inStep(ChannelResampler* const (&channels)[N], float* const (&samples)[N],
                       int numSamples, Chain&& chain)
    {
        const ChannelResampler& first = *channels[0];
        for (int done = 0; done < numSamples;)
        {
            const int n = std::min(first.pieceSize, numSamples - done);
            for (std::size_t c = 0; c < N; ++c)
                channels[c]->takeIn(samples[c] + done, n);
            while (first.nextModelIndex < first.modelRing.count())
            {
                const std::int64_t run = first.modelRing.contiguousFrom(first.nextModelIndex);
                float* runs[N];
                const float* fours[N];
                for (std::size_t c = 0; c < N; ++c)
                {
                    auto& channel = *channels[c];
                    runs[c] = channel.modelRing.slotAt(channel.nextModelIndex);
                    // The four-times ring is four times the model ring, so it wraps where it does.
                    fours[c] = channel.conversion.fourTimesIn
                                   ? channel.fourRing.slotAt(4 * channel.nextModelIndex)
                                   : nullptr;
                }
                if (run > 0)
                    chain(runs, fours, static_cast<int>(run));
                for (std::size_t c = 0; c < N; ++c)
                    channels[c]->nextModelIndex += std::max<std::int64_t>(run, 1);
            }
            for (std::size_t c = 0; c < N; ++c)
                channels[c]->giveOut(samples[c] + done, n);
            done += n;
        }
    }

    // Pushes n host samples and converts what they make ready to the model rate.
    void takeIn(const float* samples, int n);
    // Converts the chain's output back into the n host samples.
    void giveOut(float* samples, int n);

    struct Timing
    {
        int priming;
        int heldBack;
        // Where the conversion back starts reading: startFraction / RateRatio::host model samples.
        std::int64_t startFraction;
    };
    static Timing timingFor(double hostRate, RateConversion conversion);

    SampleRing hostRing;
    SampleRing fourRing;
    SampleRing modelRing;
    FractionalResampler toModel;
    FractionalResampler toHost;
    SincResampler sincToModel;
    SincResampler sincToHost;
    PolyphaseResampler straightToFour;
    PolyphaseResampler straightToHost;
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
