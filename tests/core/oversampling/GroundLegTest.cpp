#include "oversampling/GroundLeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace grindle
{
namespace
{

constexpr double highRate = 4.0 * 44100.0;
// 4.7 kOhm and 47 nF.
constexpr double cornerHz = 1.0 / (2.0 * M_PI * 4.7e3 * 0.047e-6);

// Steady sines below, at and above the corner come out as the analogue high-pass passes them, and
// a reset forgets what came before.
TEST(GroundLegTest, PassesEachFrequencyAsTheLegsHighPassAndResetForgets)
{
    GroundLeg leg;
    for (const double hz : {50.0, cornerHz, 3000.0, 20000.0})
    {
        SCOPED_TRACE(hz);
        leg.reset();
        const int settle = static_cast<int>(0.1 * highRate),
                  read = static_cast<int>(0.1 * highRate);
        double peak = 0.0;
        for (int n = 0; n < settle + read; ++n)
        {
            const float y =
                leg.process(static_cast<float>(0.5 * std::sin(2.0 * M_PI * hz * n / highRate)));
            if (n >= settle)
                peak = std::max(peak, std::abs(static_cast<double>(y)));
        }
        const double ratio = hz / cornerHz;
        EXPECT_NEAR(peak / 0.5, ratio / std::sqrt(1.0 + ratio * ratio), 2e-3);
    }
    leg.process(1.0f);
    leg.reset();
    EXPECT_EQ(leg.process(0.0f), 0.0f);
}

} // namespace
} // namespace grindle
