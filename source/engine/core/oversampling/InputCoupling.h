#pragma once

#include "oversampling/InputCouplingTaps.h"

#include <array>
#include <cstddef>

namespace grindle
{

// The clipping stage's input couplings, which clip nothing, run ahead of the four-times drive
// network so that it need not learn their slow corners.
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
        x *= inputCouplingGain;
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
