#include "oversampling/InputCoupling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>

namespace grindle
{
namespace
{

constexpr double highRate = 4.0 * 44100.0;

// The response the header's sections make, worked out on its own in double precision.
double expectedGain(double hz)
{
    const std::complex<double> z = std::polar(1.0, 2.0 * M_PI * hz / highRate);
    std::complex<double> h = inputCouplingGain;
    for (const InputCouplingSection& s : inputCouplingSections)
        h *= static_cast<double>(s.g) * (1.0 - 1.0 / z) / (1.0 - static_cast<double>(s.p) / z);
    return std::abs(h);
}

// Steady sines from below the corners to the top of the band come out at the gain the sections
// make, and a reset forgets what came before: a slip in the order of the terms, a swapped
// coefficient or state kept across reset shows far above these bounds.
TEST(InputCouplingTest, PassesEachFrequencyAtTheSectionsGainAndResetForgets)
{
    InputCoupling coupling;
    for (const double hz : {5.0, 16.0, 40.0, 1000.0, 20000.0})
    {
        SCOPED_TRACE(hz);
        coupling.reset();
        // Two seconds are 140 time constants of the slowest corner; the next second is read.
        const int settle = static_cast<int>(2.0 * highRate);
        const int read = static_cast<int>(highRate);
        double peak = 0.0;
        for (int n = 0; n < settle + read; ++n)
        {
            const float y = coupling.process(
                static_cast<float>(0.5 * std::sin(2.0 * M_PI * hz * n / highRate)));
            if (n >= settle)
                peak = std::max(peak, std::abs(static_cast<double>(y)));
        }
        EXPECT_NEAR(peak / 0.5, expectedGain(hz), 2e-4);
    }
    coupling.reset();
    coupling.process(1.0f);
    coupling.reset();
    EXPECT_EQ(coupling.process(0.0f), 0.0f);
}

// Like the buffer, the couplings take no more than its supply: after a burst at the edge of the
// float range they are back within a volt in 10 ms, where unbounded they would ring on for seconds.
TEST(InputCouplingTest, ABurstBeyondTheSupplyFadesAsOneAtTheSupplyWould)
{
    InputCoupling huge, atSupply;
    const int burst = 256, tenMs = static_cast<int>(0.01 * highRate);
    float worst = 0.0f;
    for (int n = 0; n < burst + tenMs; ++n)
    {
        const float sign = n < burst / 2 ? 1.0f : -1.0f;
        const float x = n < burst ? sign : 0.0f;
        const float y = huge.process(x * 1.0e36f);
        const float expected = atSupply.process(x * inputCouplingLimit);
        EXPECT_EQ(y, expected) << n;
        worst = n >= burst + tenMs - 16 ? std::max(worst, std::abs(y)) : worst;
    }
    EXPECT_LT(worst, 1.0f);
}

} // namespace
} // namespace grindle
