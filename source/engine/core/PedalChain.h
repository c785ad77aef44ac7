#pragma once

#include "GruKernels.h"
#include "GruModel.h"
#include "StepToward.h"

#include <algorithm>

namespace grindle
{

// One channel's pedal: drive network, tone network and level, with the knobs smoothed per sample.
class PedalChain
{
public:
    // Per-sample step of the Gain and Tone smoothers; Level moves 50 times faster.
    static constexpr float smoothingStep = 1.0f / 8820.0f;
    static constexpr float levelStep = smoothingStep * 50.0f;
    // Samples smoothed ahead and handed to the networks at once.
    static constexpr int chunkSize = 64;

    struct Knobs
    {
        float gain, tone, level;
    };

    PedalChain();

    // Starts the smoothers at the given knob values and both networks at rest: in the state that
    // silence leaves them in at these values.
    void reset(float gain, float tone, float level);

    // What the chain outputs for silence since the last reset.
    float restingOutput() const { return resting; }

    // Chooses the instruction set of both networks; false, and no change, if the CPU lacks it.
    bool useSimdLevel(SimdLevel level);

    // Runs count samples through the pedal in place. knobs() returns the current targets and is
    // called once per sample, in order.
    template <class KnobSource> void process(float* samples, int count, KnobSource&& knobs)
    {
        for (int done = 0; done < count; done += chunkSize)
        {
            const int n = std::min(chunkSize, count - done);
            float* s = samples + done;
            for (int i = 0; i < n; ++i)
            {
                const Knobs target = knobs();
                smoothedGain = stepToward(smoothedGain, target.gain, smoothingStep);
                driveConditions[i] = smoothedGain;
                smoothedTone = stepToward(smoothedTone, target.tone, smoothingStep);
                toneConditions[i] = 1.0f - smoothedTone;
                smoothedLevel = stepToward(smoothedLevel, target.level, levelStep);
                levels[i] = smoothedLevel;
                inputs[i] = s[i];
            }
            runNetworks(s, n);
        }
    }

    // One sample with the given knob targets.
    float process(float s, float gain, float tone, float level)
    {
        process(&s, 1, [&] { return Knobs{gain, tone, level}; });
        return s;
    }

    DriveModel& driveModel() { return drive; }
    ToneModel& toneModel() { return toneStage; }

private:
    // The longest run of silence reset gives the networks to come to rest, and the change over one
    // chunk below which they count as there.
    static constexpr int maximumSettling = 32768;
    static constexpr float settledChange = 1e-8f;

    void runNetworks(float* out, int n);

    DriveModel drive;
    ToneModel toneStage;
    ChainStepFunction chainStep;
    float smoothedGain = 0.0f;
    float smoothedTone = 0.0f;
    float smoothedLevel = 0.0f;
    float resting = 0.0f;
    DriveModel::HiddenVector driveAtRest = DriveModel::HiddenVector::Zero();
    ToneModel::HiddenVector toneAtRest = ToneModel::HiddenVector::Zero();
    float inputs[chunkSize] = {};
    float driveConditions[chunkSize] = {};
    float toneConditions[chunkSize] = {};
    float levels[chunkSize] = {};
};

} // namespace grindle
