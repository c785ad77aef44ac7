#pragma once

#include <array>
#include <cstddef>

namespace grindle
{

// The long branch of a half-band filter over 2 * S samples, oldest first; its taps are symmetric,
// so the S given are its first half.
template <std::size_t S> float halfBandBranch(const std::array<float, S>& taps, const float* window)
{
    constexpr int side = static_cast<int>(S);
    constexpr int last = 2 * side - 1;
    float sum = 0.0f;
    for (int i = 0; i < side; ++i)
        sum += taps[static_cast<std::size_t>(i)] * (window[i] + window[last - i]);
    return sum;
}

} // namespace grindle
