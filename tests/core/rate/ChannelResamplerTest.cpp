// The per-channel conversion around an identity chain: timing, delay and every block-size guard.

#include "rate/ChannelResampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

namespace grindle
{
namespace
{

const auto identity = [](float*, int) {};

// Runs the ramp x[n] = n + 1 through in blocks whose sizes come from nextSize.
std::vector<float> rampThrough(ChannelResampler& channel, int total,
                               const std::function<int(int)>& nextSize)
{
    std::vector<float> signal(static_cast<std::size_t>(total));
    for (int n = 0; n < total; ++n)
        signal[static_cast<std::size_t>(n)] = static_cast<float>(n + 1);
    for (int done = 0, block = 0; done < total; ++block)
    {
        const int n = std::min(nextSize(block), total - done);
        channel.process(signal.data() + done, n, identity);
        done += n;
    }
    return signal;
}

TEST(ChannelResamplerTest, LatencyFollowsTheHostRate)
{
    const struct
    {
        double rate;
        int latency;
    } table[] = {{48000, 4}, {88200, 6}, {96000, 6}, {176400, 10}, {192000, 10}};
    for (const auto& row : table)
    {
        EXPECT_EQ(ChannelResampler::latencyFor(row.rate), row.latency) << row.rate;
    }
}

TEST(ChannelResamplerTest, RateRatioIsExactAndInLowestTerms)
{
    const struct
    {
        double rate;
        std::int64_t host, model;
    } table[] = {{48000, 160, 147},     {88200, 2, 1},       {96000, 320, 147},
                 {176400, 4, 1},        {192000, 640, 147},  {50000, 500, 441},
                 {96001, 96001, 44100}, {96000.4, 320, 147}, {705600, 16, 1}};
    for (const auto& row : table)
    {
        const auto ratio = ChannelResampler::rateRatio(row.rate);
        EXPECT_EQ(ratio.host, row.host) << row.rate;
        EXPECT_EQ(ratio.model, row.model) << row.rate;
    }
}

TEST(ChannelResamplerTest, RampStartsAsTheSchemePrescribes)
{
    ChannelResampler channel;
    channel.prepare(48000.0, 64);
    const auto out = rampThrough(channel, 640, [](int) { return 64; });
    EXPECT_EQ(out[0], 0.0f); // the two samples held back give what silence gives
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_EQ(out[2], 0.0f);
    EXPECT_NEAR(out[3], 0.08125f, 1e-6f);
    for (int n = 4; n < 640; ++n)
        ASSERT_NEAR(out[n], n - 3, 1e-3f) << n;
}

// The reported delay at every rate, whatever the blocks: tiny, irregular, a first block shorter
// than the latency, and blocks far above the announced maximum. No sample of the ring's 999 may
// leak.
TEST(ChannelResamplerTest, RampIsDelayedByLatencyPlusTwoForAnyBlocks)
{
    struct Blocks
    {
        const char* name;
        int maximum;
        std::function<int(int)> size;
    };
    const Blocks patterns[] = {
        {"64", 64, [](int) { return 64; }},
        {"1", 1, [](int) { return 1; }},
        {"2", 2, [](int) { return 2; }},
        {"first shorter than latency", 256, [](int b) { return b == 0 ? 1 : 256; }},
        {"irregular", 97, [](int b) { return 1 + (b * 37) % 97; }},
        {"8 times the maximum", 32, [](int) { return 256; }},
        {"maximum of 0", 0, [](int b) { return 1 + b % 40; }},
    };
    for (double rate : {48000.0, 88200.0, 96000.0, 176400.0, 192000.0})
        for (const auto& blocks : patterns)
        {
            SCOPED_TRACE(testing::Message() << rate << " Hz, blocks " << blocks.name);
            ChannelResampler channel;
            channel.prepare(rate, blocks.maximum);
            const int delay = ChannelResampler::latencyFor(rate);
            const auto out = rampThrough(channel, 3000, blocks.size);
            int bad = 0;
            for (int n = 2 * delay; n < 3000; ++n) // past the interpolation from the priming zeros
                if (!(std::abs(out[n] - static_cast<float>(n + 1 - delay)) < 2e-3f) && ++bad <= 3)
                    ADD_FAILURE() << "sample " << n << " is " << out[n];
            EXPECT_EQ(bad, 0);
        }
}

TEST(ChannelResamplerTest, ModelSamplesPerBlockAt48k)
{
    ChannelResampler channel;
    channel.prepare(48000.0, 512);
    std::vector<float> block(512);
    for (int b = 0; b < 40; ++b)
    {
        int modelSamples = 0;
        for (auto& s : block)
            s = 5.0f;
        channel.process(block.data(), 512,
                        [&](float* run, int count)
                        {
                            modelSamples += count;
                            for (int i = 0; i < count; ++i)
                                run[i] = -run[i];
                        });
        EXPECT_TRUE(modelSamples == 470 || modelSamples == 471)
            << "block " << b << ": " << modelSamples;
        if (b > 0) // from the second block on every output sample is rewritten
        {
            for (float s : block)
                ASSERT_EQ(s, -5.0f) << "block " << b;
        }
    }
}

TEST(ChannelResamplerTest, PrepareAndResetRestartTheStream)
{
    ChannelResampler channel;
    channel.prepare(96000.0, 128);
    const auto first = rampThrough(channel, 700, [](int) { return 128; });
    channel.prepare(96000.0, 128);
    EXPECT_EQ(rampThrough(channel, 700, [](int) { return 128; }), first);
    channel.reset(0.0f);
    EXPECT_EQ(rampThrough(channel, 700, [](int) { return 128; }), first);

    // The samples held back at the start carry the lead-in, the rest is the stream as before.
    channel.reset(-0.5f);
    auto expected = first;
    std::fill_n(expected.begin(), 4, -0.5f);
    EXPECT_EQ(rampThrough(channel, 700, [](int) { return 128; }), expected);
}

// The band-limited conversion around a chain that delays by whole model samples: what comes out
// is the input delayed by exactly the reported latency, the conversion's lines far down, whatever
// the blocks.
struct DelayChain
{
    explicit DelayChain(int samples) : line(static_cast<std::size_t>(samples), 0.0f) {}

    void operator()(float* run, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            if (line.empty())
                return;
            std::swap(run[i], line[next]);
            next = (next + 1) % line.size();
        }
    }

    std::vector<float> line;
    std::size_t next = 0;
};

double sineAt(double frequency, double rate, double n)
{
    return 0.5 * std::sin(2.0 * std::numbers::pi * frequency * n / rate);
}

// A fifth of a second of the sine through a channel so prepared, in blocks whose sizes come from
// nextSize.
template <class Chain>
std::vector<float> sineThrough(double rate, double frequency, RateConversion conversion,
                               Chain chain, const std::function<int(int)>& nextSize, int maximum)
{
    ChannelResampler channel;
    channel.prepare(rate, maximum, conversion);
    const int total = static_cast<int>(rate / 5);
    std::vector<float> signal(static_cast<std::size_t>(total));
    for (int n = 0; n < total; ++n)
        signal[static_cast<std::size_t>(n)] = static_cast<float>(sineAt(frequency, rate, n));
    for (int done = 0, block = 0; done < total; ++block)
    {
        const int n = std::min(nextSize(block), total - done);
        channel.process(signal.data() + done, n, chain);
        done += n;
    }
    return signal;
}

// The error against the input sine delayed by the latency, over its level, in dB; or, for a
// tone the model rate cannot carry, the output's level over the input's.
double bandLimitedErrorDb(double rate, double frequency, int chainDelay,
                          const std::function<int(int)>& nextSize, int maximum)
{
    const int latency = ChannelResampler::latencyFor(rate, {true, chainDelay});
    const auto signal =
        sineThrough(rate, frequency, {true, chainDelay}, DelayChain(chainDelay), nextSize, maximum);
    const int total = static_cast<int>(signal.size());
    const bool passes = frequency < 20000.0;
    double error = 0.0, level = 0.0;
    for (int n = total / 2; n < total; ++n)
    {
        const double expected = passes ? sineAt(frequency, rate, n - latency) : 0.0;
        error += std::pow(signal[static_cast<std::size_t>(n)] - expected, 2.0);
        level += std::pow(sineAt(frequency, rate, n), 2.0);
    }
    return 10.0 * std::log10(error / level);
}

TEST(ChannelResamplerTest, BandLimitedDelaysByTheLatencyExactly)
{
    const struct
    {
        double rate;
        double frequency;
        int chainDelay;
    } table[] = {{48000, 997, 0},    {48000, 997, 69},   {48000, 15000, 69},
                 {48000, 19500, 69}, {88200, 6001, 69},  {96000, 2503, 69},
                 {96000, 18000, 7},  {192000, 4001, 69}, {50000, 10000, 69}};
    for (const auto& row : table)
    {
        SCOPED_TRACE(testing::Message() << row.rate << " Hz, " << row.frequency
                                        << " Hz sine, chain " << row.chainDelay);
        EXPECT_LT(bandLimitedErrorDb(
                      row.rate, row.frequency, row.chainDelay,
                      [](int b) { return 1 + (b * 37) % 97; }, 97),
                  -80.0);
    }
}

// Straight to four times the model rate, around a chain whose output for each model-rate sample
// is the four-times sample delay samples before the first of its four: again the input delayed by
// exactly the reported latency, whatever the blocks, but for the filters' ripple of a hundredth
// of a dB in the pass band.
struct FourTimesDelayChain
{
    explicit FourTimesDelayChain(int samples) : line(static_cast<std::size_t>(samples), 0.0f) {}

    void operator()(float* run, const float* four, int count)
    {
        for (int i = 0; i < count; ++i)
            for (int k = 0; k < 4; ++k)
            {
                const float oldest = std::exchange(line[next], four[4 * i + k]);
                if (k == 0)
                    run[i] = oldest;
                next = (next + 1) % line.size();
            }
    }

    std::vector<float> line;
    std::size_t next = 0;
};

// The sine that comes out, against the input's delayed by the latency: its phase error in
// radians, its gain in dB and what is left beside it, in dB under the input.
struct SineFit
{
    double phase, gainDb, restDb;
};

SineFit straightFit(double frequency, int chainDelay, const std::function<int(int)>& nextSize,
                    int maximum)
{
    const double rate = 48000.0;
    const RateConversion conversion{true, chainDelay, true};
    const int latency = ChannelResampler::latencyFor(rate, conversion);
    const auto signal = sineThrough(rate, frequency, conversion, FourTimesDelayChain(chainDelay),
                                    nextSize, maximum);
    const int total = static_cast<int>(signal.size());
    // Least squares of the output on the delayed input's sine and cosine.
    const double w = 2.0 * std::numbers::pi * frequency / rate;
    double ss = 0.0, sc = 0.0, cc = 0.0, ys = 0.0, yc = 0.0;
    const int first = total / 2;
    for (int n = first; n < total; ++n)
    {
        const double y = signal[static_cast<std::size_t>(n)];
        const double sn = 0.5 * std::sin(w * (n - latency));
        const double cn = 0.5 * std::cos(w * (n - latency));
        ss += sn * sn;
        sc += sn * cn;
        cc += cn * cn;
        ys += y * sn;
        yc += y * cn;
    }
    const double det = ss * cc - sc * sc;
    const double s = (ys * cc - yc * sc) / det;
    const double c = (yc * ss - ys * sc) / det;
    double rest = 0.0, level = 0.0;
    for (int n = first; n < total; ++n)
    {
        const double fitted =
            0.5 * (s * std::sin(w * (n - latency)) + c * std::cos(w * (n - latency)));
        rest += std::pow(signal[static_cast<std::size_t>(n)] - fitted, 2.0);
        level += std::pow(sineAt(frequency, rate, n), 2.0);
    }
    return {std::atan2(c, s), 20.0 * std::log10(std::hypot(s, c)), 10.0 * std::log10(rest / level)};
}

TEST(ChannelResamplerTest, StraightToFourTimesDelaysByTheLatencyExactly)
{
    // The four-times stage's own way down delays by 87 four-times samples. Up to 16 kHz: the way
    // back lets the images of 16.1 to 18 kHz through to 20..21.9 kHz, above the band it keeps.
    EXPECT_TRUE(ChannelResampler::convertsStraight(48000.0));
    EXPECT_FALSE(ChannelResampler::convertsStraight(96000.0));
    EXPECT_EQ(ChannelResampler::latencyFor(48000.0, {true, 87, true}), 48);
    const struct
    {
        double frequency;
        int chainDelay;
    } table[] = {{997, 87}, {15000, 87}, {16000, 87}, {3001, 1}, {6001, 70}, {6001, 130}};
    const struct
    {
        const char* name;
        int maximum;
        std::function<int(int)> size;
    } patterns[] = {
        {"varied", 97, [](int b) { return 1 + (b * 37) % 97; }},
        {"1", 1, [](int) { return 1; }},
        {"8 times the maximum", 32, [](int) { return 256; }},
    };
    for (const auto& row : table)
        for (const auto& blocks : patterns)
        {
            SCOPED_TRACE(testing::Message() << row.frequency << " Hz sine, chain " << row.chainDelay
                                            << ", blocks " << blocks.name);
            const SineFit fit =
                straightFit(row.frequency, row.chainDelay, blocks.size, blocks.maximum);
            // A tenth of a step of the filters' grid is 0.0014 radians at 16000 Hz.
            EXPECT_LT(std::abs(fit.phase), 2e-5);
            EXPECT_LT(std::abs(fit.gainDb), 0.02);
            // The chain keeps every fourth sample unfiltered, so what each filter leaves of the
            // images, about 90 dB down, folds back as a dozen lines: about 75 dB down together.
            EXPECT_LT(fit.restDb, -70.0);
        }
}

TEST(ChannelResamplerTest, BandLimitedStopsWhatTheModelRateCannotCarry)
{
    // From 24100 Hz on a tone would fold below 20 kHz on the way in.
    for (const double rate : {96000.0, 192000.0})
        for (const double frequency : {24100.0, 30000.0, 45000.0})
        {
            SCOPED_TRACE(testing::Message() << rate << " Hz, " << frequency << " Hz sine");
            EXPECT_LT(bandLimitedErrorDb(
                          rate, frequency, 0, [](int) { return 512; }, 512),
                      -85.0);
        }
}

TEST(ChannelResamplerTest, BandLimitedHoldsForAnyBlocks)
{
    const struct
    {
        const char* name;
        int maximum;
        std::function<int(int)> size;
    } patterns[] = {
        {"1", 1, [](int) { return 1; }},
        {"first shorter than latency", 256, [](int b) { return b == 0 ? 1 : 256; }},
        {"8 times the maximum", 32, [](int) { return 256; }},
        {"maximum of 0", 0, [](int b) { return 1 + b % 40; }},
    };
    for (const double rate : {48000.0, 96000.0})
        for (const auto& blocks : patterns)
        {
            SCOPED_TRACE(testing::Message() << rate << " Hz, blocks " << blocks.name);
            EXPECT_LT(bandLimitedErrorDb(rate, 3001, 69, blocks.size, blocks.maximum), -80.0);
        }
}

// Two channels' sines, of 300 and 800 Hz.
std::array<std::vector<float>, 2> twoSines(double rate)
{
    std::array<std::vector<float>, 2> signal;
    for (std::size_t c = 0; c < 2; ++c)
    {
        signal[c].resize(6000);
        for (std::size_t n = 0; n < signal[c].size(); ++n)
            signal[c][n] = static_cast<float>(
                sineAt(300.0 + 500.0 * static_cast<double>(c), rate, static_cast<double>(n)));
    }
    return signal;
}

// Runs pair(a, b, n) over both channels in blocks of many sizes, some beyond the maximum of 128,
// and expects what each channel alone gave.
template <class Pair>
void inPairBlocks(std::array<std::vector<float>, 2>& signal,
                  const std::array<std::vector<float>, 2>& expected, Pair&& pair)
{
    for (int done = 0, block = 0; done < 6000; ++block)
    {
        const int n = std::min(block % 5 == 0 ? 700 : 1 + 37 * block % 128, 6000 - done);
        pair(signal[0].data() + done, signal[1].data() + done, n);
        done += n;
    }
    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t n = 0; n < signal[c].size(); ++n)
            ASSERT_EQ(signal[c][n], expected[c][n]) << "channel " << c << " sample " << n;
}

// Two channels converted together: the same bits as each converted alone, around chains that
// keep state, for both conversions, blocks beyond the maximum among them; in step only while
// both have converted the same.
TEST(ChannelResamplerTest, PairEqualsEachChannelAlone)
{
    const auto echo = [](float& memory)
    {
        return [&memory](float* run, int count)
        {
            for (int i = 0; i < count; ++i)
                run[i] = std::exchange(memory, run[i] * 0.5f) + run[i];
        };
    };
    for (const double rate : {48000.0, 96000.0})
        for (const bool bandLimited : {false, true})
        {
            SCOPED_TRACE(testing::Message() << rate << " Hz, band-limited " << bandLimited);
            ChannelResampler pair[2], alone[2];
            for (auto* channel : {&pair[0], &pair[1], &alone[0], &alone[1]})
                channel->prepare(rate, 128, {bandLimited, 69});
            EXPECT_TRUE(pair[0].inStepWith(pair[1]));
            auto signal = twoSines(rate);
            auto expected = signal;
            float memory[4] = {};
            for (int c = 0; c < 2; ++c)
                alone[c].process(expected[c].data(), 6000, echo(memory[c]));
            const auto echoA = echo(memory[2]);
            const auto echoB = echo(memory[3]);
            inPairBlocks(signal, expected,
                         [&](float* a, float* b, int n)
                         {
                             ChannelResampler::processPair(pair[0], pair[1], a, b, n,
                                                           [&](float* runA, float* runB, int count)
                                                           {
                                                               echoA(runA, count);
                                                               echoB(runB, count);
                                                           });
                         });
            EXPECT_TRUE(pair[0].inStepWith(pair[1]));
            float block[16] = {};
            pair[0].process(block, 16, identity);
            EXPECT_FALSE(pair[0].inStepWith(pair[1]));
            pair[0].reset(0.0f);
            pair[1].reset(0.0f);
            EXPECT_TRUE(pair[0].inStepWith(pair[1]));
        }
}

// Straight to four times the model rate, two channels together give each one's bits, around
// chains that keep state and read all four inputs.
TEST(ChannelResamplerTest, StraightPairEqualsEachChannelAlone)
{
    const auto echo = [](float& memory)
    {
        return [&memory](float* run, const float* four, int count)
        {
            for (int i = 0; i < count; ++i)
                run[i] = std::exchange(memory, four[4 * i] * 0.5f) + four[4 * i + 1] -
                         four[4 * i + 2] * four[4 * i + 3];
        };
    };
    const RateConversion straight{true, 87, true};
    ChannelResampler pair[2], alone[2];
    for (auto* channel : {&pair[0], &pair[1], &alone[0], &alone[1]})
        channel->prepare(48000.0, 128, straight);
    auto signal = twoSines(48000.0);
    auto expected = signal;
    float memory[4] = {};
    for (int c = 0; c < 2; ++c)
        alone[c].process(expected[c].data(), 6000, echo(memory[c]));
    const auto echoA = echo(memory[2]);
    const auto echoB = echo(memory[3]);
    inPairBlocks(signal, expected,
                 [&](float* a, float* b, int n)
                 {
                     ChannelResampler::processPair(pair[0], pair[1], a, b, n,
                                                   [&](float* runA, float* runB, const float* fourA,
                                                       const float* fourB, int count)
                                                   {
                                                       echoA(runA, fourA, count);
                                                       echoB(runB, fourB, count);
                                                   });
                 });
    EXPECT_TRUE(pair[0].inStepWith(pair[1]));
    EXPECT_FALSE(pair[0].inStepWith(ChannelResampler{}));
}

// What the chain makes of silence comes out from the first sample, as before the stream, for
// both band-limited conversions.
TEST(ChannelResamplerTest, BandLimitedStartsAtTheLeadIn)
{
    for (const RateConversion conversion :
         {RateConversion{true, 69}, RateConversion{true, 87, true}})
    {
        ChannelResampler channel;
        channel.prepare(48000.0, 64, conversion);
        for (const float rest : {0.0f, -0.25f})
        {
            SCOPED_TRACE(testing::Message()
                         << "straight " << conversion.fourTimesIn << ", rest " << rest);
            channel.reset(rest);
            std::vector<float> block(64);
            for (int b = 0; b < 10; ++b)
            {
                std::fill(block.begin(), block.end(), 0.0f);
                channel.process(block.data(), 64,
                                [rest](float* run, int count) { std::fill_n(run, count, rest); });
                // The straight conversion's phases pass a constant to about 1e-5 as designed.
                for (float s : block)
                    ASSERT_NEAR(s, rest, conversion.fourTimesIn ? 1e-5f : 1e-6f) << "block " << b;
            }
        }
    }
}

} // namespace
} // namespace grindle
