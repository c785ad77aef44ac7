#pragma once

#include "HalfBandTaps.h"

namespace grindle
{

// Taps per branch of the half-band filter; the filter is 4 * halfBandSideTaps - 1 long.
inline constexpr int halfBandSideTaps = static_cast<int>(halfBandTaps.size());

// Delay of the filter at twice the model rate, in model-rate samples, up and down together.
inline constexpr int halfBandLatency = 2 * halfBandSideTaps - 1;

// The long branch over 2 * halfBandSideTaps samples, oldest first; its taps are symmetric.
inline float halfBandBranch(const float* window)
{
    constexpr int last = 2 * halfBandSideTaps - 1;
    float sum = 0.0f;
    for (int i = 0; i < halfBandSideTaps; ++i)
        sum += halfBandTaps[static_cast<std::size_t>(i)] * (window[i] + window[last - i]);
    return sum;
}

} // namespace grindle
