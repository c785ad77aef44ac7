#include "PedalChain.h"

#include <cmath>

namespace grindle
{

PedalChain::PedalChain() : chainStep(chainStepFor(bestSimdLevel())) {}

void PedalChain::reset(float gain, float tone, float level)
{
    // From a zero state the networks drift to their resting output over up to a third of a
    // second, which sounds as a thump at every start; run them on silence until they are there.
    // Level 1 keeps the drift visible whatever the Level knob says.
    drive.resetState();
    toneStage.resetState();
    smoothedGain = gain;
    smoothedTone = tone;
    smoothedLevel = 1.0f;
    const auto knobs = [gain, tone] { return Knobs{gain, tone, 1.0f}; };
    float silence[chunkSize];
    float previous = 0.0f;
    for (int done = 0; done < maximumSettling; done += chunkSize)
    {
        std::fill_n(silence, chunkSize, 0.0f);
        process(silence, chunkSize, knobs);
        const float last = silence[chunkSize - 1];
        if (done > 0 && std::abs(last - previous) <= settledChange)
            break;
        previous = last;
    }
    smoothedLevel = level;
    resting = level * silence[chunkSize - 1];
    driveAtRest = drive.hiddenState();
    toneAtRest = toneStage.hiddenState();
}

bool PedalChain::useSimdLevel(SimdLevel level)
{
    if (!isSupported(level))
        return false;
    drive.useSimdLevel(level);
    toneStage.useSimdLevel(level);
    chainStep = chainStepFor(level);
    return true;
}

void PedalChain::runNetworks(float* out, int n)
{
    for (int first = 0; first < n;)
    {
        chainStep(drive.view(), toneStage.view(),
                  {inputs + first, driveConditions + first, toneConditions + first, out + first,
                   n - first});
        int i = first;
        for (; i < n; ++i)
        {
            out[i] *= levels[i];
            if (!std::isfinite(out[i]))
                break;
        }
        if (i == n)
            return;
        // A NaN or infinity poisons the networks' state for good: start them at rest again from
        // the next sample. What the kernel computed beyond this one came from the poisoned state.
        drive.setState(driveAtRest);
        toneStage.setState(toneAtRest);
        out[i] = 0.0f;
        first = i + 1;
    }
}

} // namespace grindle
