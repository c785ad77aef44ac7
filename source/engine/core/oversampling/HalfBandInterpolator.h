#pragma once

#include "oversampling/HalfBandSum.h"
#include "oversampling/MirroredHistory.h"

namespace grindle
{

// One step up, from a rate to twice it, through the half-band low-pass of the given taps: the
// even outputs come from the long branch, the odd ones are the input delayed, the centre tap
// being one half.
template <const auto& taps> class HalfBandInterpolator
{
public:
    // As after a long silence.
    void reset() { history.fill(0.0f); }

    // Writes the two outputs for input x into out[0] and out[1].
    void process(float x, float* out)
    {
        // The window once x is in, but for x itself, read before it is written.
        const float* older = history.window() + 1;
        out[0] = 2.0f * halfBandBranch(taps, older, x);
        out[1] = older[side];
        history.push(x);
    }

private:
    static constexpr int side = static_cast<int>(taps.size());
    MirroredHistory<2 * side> history;
};

} // namespace grindle
