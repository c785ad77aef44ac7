#pragma once

namespace grindle
{

// Moves current toward target by at most step; lands exactly on target once within reach.
inline float stepToward(float current, float target, float step)
{
    if (current > target + step)
        return current - step;
    if (target - step > current)
        return current + step;
    return target;
}

} // namespace grindle
