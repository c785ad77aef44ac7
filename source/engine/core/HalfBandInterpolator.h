#pragma once

#include "HalfBandSum.h"
#include "MirroredHistory.h"

namespace grindle
{

// Model rate to twice the model rate through the half-band low-pass: the even outputs come from
// the long branch, the odd ones are the input delayed, the centre tap being one half.
class HalfBandInterpolator
{
public:
    // As after a long silence.
    void reset() { history.fill(0.0f); }

    // Writes the two outputs for input x into out[0] and out[1].
    void process(float x, float* out)
    {
        history.push(x);
        const float* w = history.window();
        out[0] = 2.0f * halfBandBranch(w);
        out[1] = w[halfBandSideTaps];
    }

private:
    MirroredHistory<2 * halfBandSideTaps> history;
};

} // namespace grindle
