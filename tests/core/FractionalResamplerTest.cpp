/*
 * Runs short rings of known values through FractionalResampler and compares samples, counts and
 * positions with results worked out by hand. A reset sets the step between output samples and
 * starts at position 0; runInto goes on from where the last call stopped, so the order of calls
 * within a test matters.
 */
#include "FractionalResampler.h"

#include <gtest/gtest.h>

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

TEST(FractionalResampler, InterpolatesBetweenNeighbours)
{
    const auto source = ringOf({3.0f, 5.0f, -1.0f, 2.0f});
    FractionalResampler r;
    r.reset(0.75);
    float out[8] = {};
    // Positions 0, 0.75, 1.5, 2.25: the upper neighbour of 3.0 would be sample 3, the limit.
    EXPECT_EQ(r.runInto(3, source, out, 8), 3);
    EXPECT_EQ(out[0], 3.0f); // a whole position gives the sample itself
    // Position 0.75 gives 0.25 * 3 + 0.75 * 5 = 4.5.
    EXPECT_FLOAT_EQ(out[1], 4.5f);
    EXPECT_FLOAT_EQ(out[2], 2.0f);
    EXPECT_EQ(r.getPosition(), 2.25);
}

TEST(FractionalResampler, NeverReadsAtOrBeyondTheLimit)
{
    const auto source = ringOf({1.0f, 2.0f});
    FractionalResampler r;
    r.reset(4.0);
    float out[4] = {};
    EXPECT_EQ(r.runInto(2, source, out, 4), 1); // position 0
    EXPECT_EQ(r.runInto(2, source, out, 4), 0); // position 4 is beyond what exists
    EXPECT_EQ(r.produced(), 1);
}

TEST(FractionalResampler, StopsAtTheMaximumCount)
{
    const auto source = ringOf({1.0f, 2.0f, 3.0f, 4.0f, 5.0f});
    FractionalResampler r;
    r.reset(1.0);
    std::vector<float> out(4, -7.0f);
    EXPECT_EQ(r.runInto(5, source, out.data(), 2), 2);
    EXPECT_EQ(out[2], -7.0f);
    EXPECT_EQ(r.runInto(5, source, out.data(), 0), 0);
    EXPECT_EQ(r.runInto(5, source, out.data(), -3), 0);
    // Resumes at position 2, as the calls with 0 and -3 moved nothing: 3, 4 and 5 remain, so only
    // 3 of the 9 come out.
    EXPECT_EQ(r.runInto(5, source, out.data(), 9), 3);
    EXPECT_EQ(out[2], 5.0f);
}

TEST(FractionalResampler, PushesIntoARing)
{
    const auto source = ringOf({0.0f, 2.0f, 4.0f});
    SampleRing sink;
    sink.allocate(8);
    FractionalResampler r;
    r.reset(0.5);
    r.runInto(3, source, sink);
    EXPECT_EQ(sink.count(), 5); // positions 0 to 2 in halves
    EXPECT_EQ(r.produced(), 5);
    EXPECT_EQ(sink.sampleAt(3), 3.0f);
}

} // namespace
} // namespace grindle
