#pragma once

#include "HalfBandSum.h"
#include "MirroredHistory.h"

namespace grindle
{

// Twice the model rate back to the model rate through the half-band low-pass, one output per pair.
class HalfBandDecimator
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
        evens.push(even);
        const float y = halfBandBranch(evens.window()) + 0.5f * odds.window()[0];
        odds.push(odd);
        return y;
    }

private:
    MirroredHistory<2 * halfBandSideTaps> evens;
    MirroredHistory<halfBandSideTaps> odds;
};

} // namespace grindle
