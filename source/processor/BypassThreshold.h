#pragma once

// Whether a value of the continuous footswitch parameter means the pedal is out of the signal:
// from 0.5 on, and for a NaN. The engine, the LED and the footswitch's click all ask here, so that
// they never disagree at the threshold.
inline bool isBypassed(float bypassValue)
{
    return !(bypassValue < 0.5f);
}
