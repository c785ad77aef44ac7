#pragma once

#include "oversampling/HalfBandSum.h"
#include "oversampling/MirroredHistory.h"

namespace grindle
{

// One step down, from twice a rate to it, through the half-band low-pass of the given taps: one
// output per pair.
template <const auto& taps> class HalfBandDecimator
{
public:
    // As after a long run of the value v.
    void reset(float v)
    {
        evens.fill(v);
        odds.fill(v);
    }

    // The output for the pair (even, odd), the even sample first in time; the odd one counts only
    // from a later pair on.
    float process(float even, float odd)
    {
        const float y = halfBandBranch(taps, evens.window() + 1, even) + 0.5f * odds.window()[0];
        evens.push(even);
        odds.push(odd);
        return y;
    }

private:
    static constexpr int side = static_cast<int>(taps.size());
    MirroredHistory<2 * side> evens;
    MirroredHistory<side> odds;
};

} // namespace grindle
