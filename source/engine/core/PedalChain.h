#pragma once

#include "GruModel.h"
#include "StepToward.h"

#include <cmath>

namespace grindle
{

// One channel's pedal: drive network, tone network and level, with the knobs smoothed per sample.
class PedalChain
{
public:
    // Per-sample step of the Gain and Tone smoothers; Level moves 50 times faster.
    static constexpr float smoothingStep = 1.0f / 8820.0f;
    static constexpr float levelStep = smoothingStep * 50.0f;

    // Clears both networks' states and starts the smoothers at the given knob values.
    void reset(float gain, float tone, float level)
    {
        drive.resetState();
        toneStage.resetState();
        smoothedGain = gain;
        smoothedTone = tone;
        smoothedLevel = level;
    }

    // One sample through the pedal, with the knobs' current values as targets.
    float process(float s, float gain, float tone, float level)
    {
        smoothedGain = stepToward(smoothedGain, gain, smoothingStep);
        s = drive.forward(s, smoothedGain);
        smoothedTone = stepToward(smoothedTone, tone, smoothingStep);
        s = toneStage.forward(s, 1.0f - smoothedTone);
        smoothedLevel = stepToward(smoothedLevel, level, levelStep);
        s = smoothedLevel * s;
        // A NaN or infinity in the input poisons the networks' state for good: start them afresh.
        if (!std::isfinite(s)) [[unlikely]]
        {
            drive.resetState();
            toneStage.resetState();
            s = 0.0f;
        }
        return s;
    }

    DriveModel& driveModel() { return drive; }
    ToneModel& toneModel() { return toneStage; }

private:
    DriveModel drive;
    ToneModel toneStage;
    float smoothedGain = 0.0f;
    float smoothedTone = 0.0f;
    float smoothedLevel = 0.0f;
};

} // namespace grindle
