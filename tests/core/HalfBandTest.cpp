#include "HalfBandDecimator.h"
#include "HalfBandInterpolator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace grindle
{
namespace
{

// Up then down again is a pure delay of halfBandLatency samples across the band: any slip in the
// branches' indexing or taps shows as an error far above this.
TEST(HalfBand, UpThenDownOnlyDelays)
{
    for (const double hz : {100.0, 4001.0, 19000.0})
    {
        SCOPED_TRACE(hz);
        HalfBandInterpolator up;
        HalfBandDecimator down;
        up.reset();
        down.reset(0.0f);
        const auto x = [hz](int n) {
            return n < 0 ? 0.0f : static_cast<float>(0.9 * std::sin(2.0 * M_PI * hz * n / 44100.0));
        };
        float worst = 0.0f;
        for (int n = 0; n < 4000; ++n)
        {
            float pair[2];
            up.process(x(n), pair);
            const float y = down.process(pair[0], pair[1]);
            if (n >= 4 * halfBandSideTaps)
                worst = std::max(worst, std::abs(y - x(n - halfBandLatency)));
        }
        EXPECT_LT(worst, 2e-5f);
    }
}

// After a reset to a value, that value in gives it back at once: the chain's resting output.
TEST(HalfBand, RestsWhereItWasReset)
{
    HalfBandDecimator down;
    down.reset(0.37f);
    for (int n = 0; n < 300; ++n)
        ASSERT_NEAR(down.process(0.37f, 0.37f), 0.37f, 1e-6f) << n;
    HalfBandInterpolator up;
    up.reset();
    float pair[2];
    up.process(0.0f, pair);
    EXPECT_EQ(pair[0], 0.0f);
    EXPECT_EQ(pair[1], 0.0f);
}

} // namespace
} // namespace grindle
