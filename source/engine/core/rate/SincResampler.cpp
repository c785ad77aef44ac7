#include "rate/SincResampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace grindle
{
namespace
{
// About 90 dB of stop band for this many zero crossings.
constexpr double kaiserBeta = 9.5;

double besselI0(double x)
{
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; term > 1.0e-12 * sum; ++k)
    {
        const double half = x / (2.0 * k);
        term *= half * half;
        sum += term;
    }
    return sum;
}

// Cut-off as a fraction of the source rate, and the window's half length in source samples.
double windowedSinc(double distance, double cutoff, double halfLength)
{
    const double edge = distance / halfLength;
    if (std::abs(edge) >= 1.0)
        return 0.0;
    const double x = 2.0 * cutoff * distance;
    const double sinc = x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
    return 2.0 * cutoff * sinc * besselI0(kaiserBeta * std::sqrt(1.0 - edge * edge)) /
           besselI0(kaiserBeta);
}
} // namespace

int SincResampler::halfWidthFor(std::int64_t numerator, std::int64_t denominator)
{
    // Stepping faster than one sample means a slower output: the sinc widens with the step.
    return numerator <= denominator
               ? zeroCrossings
               : static_cast<int>((zeroCrossings * numerator + denominator - 1) / denominator);
}

void SincResampler::prepare(std::int64_t stepNumerator, std::int64_t stepDenominator,
                            std::int64_t startFraction)
{
    numerator = stepNumerator;
    denominator = stepDenominator;
    start = startFraction;
    halfWidth = halfWidthFor(numerator, denominator);
    const double cutoff =
        0.5 * std::min(1.0, static_cast<double>(denominator) / static_cast<double>(numerator));
    const double halfLength = zeroCrossings / (2.0 * cutoff);
    const int taps = 2 * halfWidth;

    kernel.assign(static_cast<std::size_t>((subPhases + 1) * taps), 0.0f);
    std::vector<double> h(static_cast<std::size_t>(taps));
    for (int row = 0; row <= subPhases; ++row)
    {
        // Tap t reads sample below() - halfWidth + 1 + t, this far from the position.
        const double offset = static_cast<double>(row) / subPhases + halfWidth - 1;
        double sum = 0.0;
        for (int t = 0; t < taps; ++t)
            sum += h[static_cast<std::size_t>(t)] = windowedSinc(offset - t, cutoff, halfLength);
        // Each row passes a constant exactly, so the table's steps add no ripple at 0 Hz.
        for (int t = 0; t < taps; ++t)
            kernel[static_cast<std::size_t>(row * taps + t)] =
                static_cast<float>(h[static_cast<std::size_t>(t)] / sum);
    }
    windows.allocate(taps);
    reset(0.0f);
}

void SincResampler::reset(float history)
{
    phase.reset(numerator, denominator, start);
    emitted = 0;
    windows.setHistory(history);
}

} // namespace grindle
