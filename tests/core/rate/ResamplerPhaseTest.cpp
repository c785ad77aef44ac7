#include "rate/ResamplerPhase.h"
#include "rate/ChannelResampler.h"

#include <gtest/gtest.h>

#include <vector>

namespace grindle
{
namespace
{

struct Step
{
    std::int64_t numerator, denominator;
};

// Both directions at the rates hosts use, and at two whose ratio to the model rate has no small
// denominator.
std::vector<Step> conversionSteps()
{
    std::vector<Step> steps;
    for (double rate :
         {48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 352800.0, 705600.0, 50000.0, 96001.0})
    {
        const auto ratio = ChannelResampler::rateRatio(rate);
        steps.push_back({ratio.host, ratio.model});
        steps.push_back({ratio.model, ratio.host});
    }
    return steps;
}

void expectSamePhase(const ResamplerPhase& a, const ResamplerPhase& b, std::int64_t offset)
{
    ASSERT_EQ(a.below() + offset, b.below());
    ASSERT_EQ(a.above() + offset, b.above());
    ASSERT_EQ(a.weightBelow(), b.weightBelow());
}

TEST(ResamplerPhaseTest, JumpingAheadEqualsSteppingOneByOne)
{
    for (const auto& step : conversionSteps())
    {
        SCOPED_TRACE(testing::Message() << step.numerator << "/" << step.denominator);
        ResamplerPhase stepped, jumped;
        stepped.reset(step.numerator, step.denominator);
        jumped.reset(step.numerator, step.denominator);
        for (int i = 0; i < 100003; ++i)
            stepped.advance();
        jumped.advance(99999);
        jumped.advance(4);
        expectSamePhase(stepped, jumped, 0);
        EXPECT_EQ(stepped.position(), jumped.position());
    }
}

// After a whole number of periods near 10^11 outputs (over a week at 192000 Hz) the read indices
// have moved by exactly that many steps and every interpolation weight repeats bit for bit.
TEST(ResamplerPhaseTest, AHundredBillionStepsOnEverythingRepeats)
{
    for (const auto& step : conversionSteps())
    {
        SCOPED_TRACE(testing::Message() << step.numerator << "/" << step.denominator);
        const std::int64_t periods = 100'000'000'000 / step.denominator;
        ResamplerPhase early, late;
        early.reset(step.numerator, step.denominator);
        late.reset(step.numerator, step.denominator);
        late.advance(periods * step.denominator);
        for (int i = 0; i < 50000; ++i)
        {
            expectSamePhase(early, late, periods * step.numerator);
            early.advance();
            late.advance();
        }
    }
}

TEST(ResamplerPhaseTest, WeightIsTheDistanceToTheSampleAbove)
{
    ResamplerPhase phase;
    phase.reset(160, 147);
    EXPECT_EQ(phase.below(), 0);
    EXPECT_EQ(phase.above(), 0); // a whole position reads one sample
    EXPECT_EQ(phase.weightBelow(), 0.0);
    phase.advance();
    EXPECT_EQ(phase.below(), 1);
    EXPECT_EQ(phase.above(), 2);
    EXPECT_EQ(phase.weightBelow(), 134.0 / 147.0);
    phase.advance(146);
    EXPECT_EQ(phase.below(), 160);
    EXPECT_EQ(phase.above(), 160);
}

} // namespace
} // namespace grindle
