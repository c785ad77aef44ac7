#include "oversampling/FourTimesRate.h"

#include <gtest/gtest.h>

#include <cmath>

namespace grindle
{
namespace
{

float sine(double hz, double rate, int n)
{
    return n < 0 ? 0.0f : static_cast<float>(0.9 * std::sin(2.0 * M_PI * hz * n / rate));
}

// Up then down again is a pure delay of the stated latency across the band, and the process in
// between sees the input at four times the rate in order: any slip in the branches' indexing, the
// taps, the order of the four samples or the wait between the steps shows far above these bounds.
TEST(FourTimesRateTest, HandsOnTheSignalAtFourTimesTheRateAndOnlyDelays)
{
    // The way up delays by both steps' centre taps, the first's counted at twice the rate.
    constexpr int centreFirst = 2 * static_cast<int>(halfBandTaps2x.size()) - 1;
    constexpr int centreSecond = 2 * static_cast<int>(halfBandTaps4x.size()) - 1;
    constexpr int upDelay = 2 * centreFirst + centreSecond;
    for (const double hz : {100.0, 4001.0, 17000.0})
    {
        SCOPED_TRACE(hz);
        FourTimesRate rate;
        rate.reset(0.0f);
        float worstHigh = 0.0f;
        float worst = 0.0f;
        int high = 0;
        for (int n = 0; n < 4000; ++n)
        {
            const float y = rate.process(
                sine(hz, 44100.0, n),
                [&](float v)
                {
                    if (high > 4 * upDelay)
                        worstHigh =
                            std::max(worstHigh, std::abs(v - sine(hz, 176400.0, high - upDelay)));
                    ++high;
                    return v;
                });
            if (n >= 2 * FourTimesRate::latency)
                worst =
                    std::max(worst, std::abs(y - sine(hz, 44100.0, n - FourTimesRate::latency)));
        }
        EXPECT_LT(worstHigh, 2e-5f);
        EXPECT_LT(worst, 2e-5f);
    }
}

// After a reset to a value, silence in and that value out of the process give back its resting
// output at once and from then on.
TEST(FourTimesRateTest, RestsWhereItWasReset)
{
    FourTimesRate rate;
    rate.reset(0.37f);
    const float rest = FourTimesRate::restingOutput(0.37f);
    EXPECT_NEAR(rest, 0.37f, 1e-6f);
    for (int n = 0; n < 300; ++n)
    {
        float seen = 1.0f;
        ASSERT_EQ(rate.process(0.0f,
                               [&](float v)
                               {
                                   seen = v;
                                   return 0.37f;
                               }),
                  rest)
            << n;
        ASSERT_EQ(seen, 0.0f);
    }
}

} // namespace
} // namespace grindle
