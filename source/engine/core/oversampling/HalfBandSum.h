#pragma once

#include <array>
#include <cstddef>

namespace grindle
{

// The long branch of a half-band filter over 2 * S samples, oldest first; its taps are symmetric,
// so the S given are its first half. Four running sums, lane l taking the taps i = l (mod 4), make
// a chain of additions a quarter as long, which the compiler runs as one vector.
template <std::size_t S> float halfBandBranch(const std::array<float, S>& taps, const float* window)
{
    constexpr int side = static_cast<int>(S);
    constexpr int last = 2 * side - 1;
    float s[4] = {};
    for (int i = 0; i < side; ++i)
        s[i % 4] += taps[static_cast<std::size_t>(i)] * (window[i] + window[last - i]);
    return (s[0] + s[2]) + (s[1] + s[3]);
}

} // namespace grindle
