#pragma once

#include <array>
#include <cstddef>

namespace grindle
{

// The long branch of a half-band filter over 2 * S samples: the 2 * S - 1 before the newest,
// oldest first, and the newest, kept apart because it has only just been written to the history,
// and a vector load that read it back from there would wait for the store. Its taps are symmetric,
// so the S given are its first half. Four running sums, lane l taking the taps i = l (mod 4), make
// a chain of additions a quarter as long, which the compiler runs as one vector.
template <std::size_t S>
float halfBandBranch(const std::array<float, S>& taps, const float* older, float newest)
{
    constexpr int side = static_cast<int>(S);
    constexpr int last = 2 * side - 1;
    float s[4] = {taps[0] * (older[0] + newest), 0.0f, 0.0f, 0.0f};
    for (int i = 1; i < side; ++i)
        s[i % 4] += taps[static_cast<std::size_t>(i)] * (older[i] + older[last - i]);
    return (s[0] + s[2]) + (s[1] + s[3]);
}

} // namespace grindle
