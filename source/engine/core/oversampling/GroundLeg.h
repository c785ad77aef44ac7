#pragma once

#include "oversampling/GroundLegTaps.h"

namespace grindle
{

// What the four-times drive network hears: the current into the clipping stage's leg from the
// op-amp's - input to its bias, which the op-amp makes its + input through a high-pass near
// 720 Hz. That current is all that flows through the diodes and the Gain resistance, so the
// network need only learn the volts they drop, which the stage adds to the + input.
class GroundLeg
{
public:
    void reset()
    {
        previousIn = 0.0f;
        previousOut = 0.0f;
    }

    float process(float x)
    {
        previousOut = groundLegG * (x - previousIn) + groundLegP * previousOut;
        previousIn = x;
        return previousOut;
    }

private:
    float previousIn = 0.0f;
    float previousOut = 0.0f;
};

} // namespace grindle
