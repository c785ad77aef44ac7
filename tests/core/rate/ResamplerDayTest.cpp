// A day of uninterrupted audio through one channel's conversion, in blocks of odd sizes: every
// output sample is the chain's, none the input left in place, none read from outside the rings.
// It runs for minutes, so it carries the CTest label "long" and stays out of the default run.

#include "rate/ChannelResampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace grindle
{
namespace
{

TEST(ChannelResamplerDayTest, WritesEveryOutputSample)
{
    for (const bool bandLimited : {false, true})
        for (double rate : {48000.0, 96000.0})
        {
            SCOPED_TRACE(testing::Message()
                         << rate << " Hz" << (bandLimited ? ", band-limited" : ""));
            constexpr int maximumBlock = 4095;
            ChannelResampler channel;
            channel.prepare(rate, maximumBlock, {bandLimited, bandLimited ? 69 : 0});
            // The chain's output of silence, which fills what comes before the stream.
            channel.reset(1.0f);
            const auto total = static_cast<std::int64_t>(rate) * 86400;

            std::int64_t modelSamples = 0;
            const auto chain = [&](float* run, int count)
            {
                std::fill(run, run + count, 1.0f);
                modelSamples += count;
            };
            std::minstd_rand rng(3);
            std::uniform_int_distribution<int> halfSize(0, maximumBlock / 2);
            std::vector<float> block(maximumBlock);
            std::int64_t done = 0, wrong = 0, firstWrong = -1;
            while (done < total)
            {
                const int n =
                    static_cast<int>(std::min<std::int64_t>(2 * halfSize(rng) + 1, total - done));
                std::fill(block.begin(), block.begin() + n, -1.0f);
                channel.process(block.data(), n, chain);
                for (int i = 0; i < n; ++i)
                    // The band-limited kernel passes a constant to within rounding.
                    if (std::abs(block[static_cast<std::size_t>(i)] - 1.0f) >
                            (bandLimited ? 1e-6f : 0.0f) &&
                        wrong++ == 0)
                        firstWrong = done + i;
                done += n;
            }
            EXPECT_EQ(wrong, 0) << "the first after "
                                << static_cast<double>(firstWrong) / rate / 3600.0 << " hours";
            // Every model sample the host samples allow, no more and no fewer.
            const auto ratio = ChannelResampler::rateRatio(rate);
            EXPECT_EQ(modelSamples, (total - 1) * ratio.model / ratio.host + 1);
        }
}

} // namespace
} // namespace grindle
