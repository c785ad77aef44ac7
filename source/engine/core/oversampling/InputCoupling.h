#pragma once

#include "oversampling/InputCouplingTaps.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace grindle
{

// The clipping stage's input couplings, which clip nothing, run ahead of the four-times drive
// network so that it need not learn their slow corners. Like the buffer ahead of them they pass
// no more than its supply allows: an input far beyond it would otherwise leave them ringing far
// out of the network's range for as long as the corners take to settle, a second and more.
class InputCoupling
{
public:
    void reset()
    {
        previousIn.fill(0.0f);
        previousOut.fill(0.0f);
    }

    float process(float x)
    {
        x = std::min(std::max(x, -inputCouplingLimit), inputCouplingLimit) * inputCouplingGain;
        for (std::size_t s = 0; s < inputCouplingSections.size(); ++s)
        {
            const InputCouplingSection& section = inputCouplingSections[s];
            const float y = section.g * (x - previousIn[s]) + section.p * previousOut[s];
            previousIn[s] = x;
            previousOut[s] = y;
            x = y;
        }
        return x;
    }

private:
    std::array<float, inputCouplingSections.size()> previousIn{};
    std::array<float, inputCouplingSections.size()> previousOut{};
};

} // namespace grindle
