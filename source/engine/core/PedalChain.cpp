#include "PedalChain.h"

#include <cmath>

namespace grindle
{

PedalChain::PedalChain() : chainStep(chainStepFor(bestSimdLevel())) {}

void PedalChain::reset(float gain, float tone, float level)
{
    drive.resetState();
    toneStage.resetState();
    smoothedGain = gain;
    smoothedTone = tone;
    smoothedLevel = level;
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
        // A NaN or infinity poisons the networks' state for good: start them afresh from the
        // next sample. What the kernel computed beyond this one came from the poisoned state.
        drive.resetState();
        toneStage.resetState();
        out[i] = 0.0f;
        first = i + 1;
    }
}

} // namespace grindle
