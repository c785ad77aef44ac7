#include "rate/FractionalResampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace grindle
{
namespace
{

SampleRing ringOf(std::initializer_list<float> values)
{
    SampleRing ring;
    ring.allocate(16);
    for (float v : values)
        ring.push(v);
    return ring;
}

TEST(FractionalResamplerTest, InterpolatesBetweenNeighbours)
{
    const auto source = ringOf({3.0f, 5.0f, -1.0f, 2.0f});
    FractionalResampler r;
    r.reset(3, 4);
    float out[8] = {};
    // Positions 0, 0.75, 1.5, 2.25: the upper neighbour of 3.0 would be sample 3, the limit.
    EXPECT_EQ(r.runInto(3, source, out, 8), 3);
    EXPECT_EQ(out[0], 3.0f); // a whole position gives the sample itself
    EXPECT_FLOAT_EQ(out[1], 4.5f);
    EXPECT_FLOAT_EQ(out[2], 2.0f);
    EXPECT_EQ(r.getPosition(), 2.25);
}

TEST(FractionalResamplerTest, NeverReadsAtOrBeyondTheLimit)
{
    const auto source = ringOf({1.0f, 2.0f});
    FractionalResampler r;
    r.reset(4, 1);
    float out[4] = {};
    EXPECT_EQ(r.runInto(2, source, out, 4), 1); // position 0
    EXPECT_EQ(r.runInto(2, source, out, 4), 0); // position 4 is beyond what exists
    EXPECT_EQ(r.produced(), 1);
}

TEST(FractionalResamplerTest, StopsAtTheMaximumCount)
{
    const auto source = ringOf({1.0f, 2.0f, 3.0f, 4.0f, 5.0f});
    FractionalResampler r;
    r.reset(1, 1);
    std::vector<float> out(4, -7.0f);
    EXPECT_EQ(r.runInto(5, source, out.data(), 2), 2);
    EXPECT_EQ(out[2], -7.0f);
    EXPECT_EQ(r.runInto(5, source, out.data(), 0), 0);
    EXPECT_EQ(r.runInto(5, source, out.data(), -3), 0);
    EXPECT_EQ(r.runInto(5, source, out.data(), 9), 3);
    EXPECT_EQ(out[2], 5.0f);
}

TEST(FractionalResamplerTest, PushesIntoARing)
{
    const auto source = ringOf({0.0f, 2.0f, 4.0f});
    SampleRing sink;
    sink.allocate(8);
    FractionalResampler r;
    r.reset(1, 2);
    r.runInto(3, source, sink);
    EXPECT_EQ(sink.count(), 5); // positions 0 to 2 in halves
    EXPECT_EQ(r.produced(), 5);
    EXPECT_EQ(sink.sampleAt(3), 3.0f);
}

// The interpolation at a double read position, as it was computed before the phase became exact.
float interpolatedAt(const SampleRing& source, double position)
{
    const auto hi = static_cast<std::int64_t>(std::ceil(position));
    const auto lo = static_cast<std::int64_t>(std::floor(position));
    const double a = source.sampleAt(lo);
    const double b = source.sampleAt(hi);
    const double w = static_cast<double>(hi) - position;
    return static_cast<float>(b * (1.0 - w) + a * w);
}

// Where a double position never rounds (steps that are powers of two, and 3/4), the exact phase
// must give the very same samples as before.
TEST(FractionalResamplerTest, SameBitsAsADoublePositionWhereThatIsExact)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    SampleRing source;
    source.allocate(4096);
    for (int i = 0; i < 4096; ++i)
        source.push(sample(rng));

    const struct
    {
        std::int64_t numerator, denominator;
    } steps[] = {{2, 1}, {1, 2}, {4, 1}, {1, 4}, {8, 1}, {1, 8}, {16, 1}, {1, 16}, {3, 4}};
    for (const auto& step : steps)
    {
        FractionalResampler r;
        r.reset(step.numerator, step.denominator);
        std::vector<float> out(4096 * 16);
        const auto written =
            r.runInto(source.count(), source, out.data(), static_cast<std::int64_t>(out.size()));
        ASSERT_GT(written, 200);
        double position = 0.0;
        for (std::int64_t i = 0; i < written; ++i)
        {
            ASSERT_EQ(out[static_cast<std::size_t>(i)], interpolatedAt(source, position))
                << step.numerator << "/" << step.denominator << " output " << i;
            position += static_cast<double>(step.numerator) / static_cast<double>(step.denominator);
        }
    }
}

} // namespace
} // namespace grindle
