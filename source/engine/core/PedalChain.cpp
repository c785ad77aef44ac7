#include "PedalChain.h"

#include "network/RestingState.h"

#include <cmath>

namespace grindle
{

PedalChain::PedalChain() : chainStep(chainStepFor(bestSimdLevel()))
{
    // Networks without weights rest at zero.
    driveRests.fill(DriveModel::HiddenVector::Zero());
    driveX4Rests.fill(DriveModel::HiddenVector::Zero());
    fourTimes.reset(0.0f);
}

void PedalChain::findRests(DriveModel& model, RestTable& rests)
{
    // Each step starts from the one before: neighbouring knob values rest close together.
    DriveModel::HiddenVector guess = DriveModel::HiddenVector::Zero();
    for (int k = 0; k <= knobSteps; ++k)
    {
        guess = restingState(model, 0.0f, static_cast<float>(k) * knobStep, guess);
        rests[static_cast<std::size_t>(k)] = guess;
    }
    model.resetState();
}

bool PedalChain::loadWeights(const void* driveBlob, int driveBytes, const void* toneBlob,
                             int toneBytes)
{
    if (!drive.loadWeights(driveBlob, driveBytes) || !toneStage.loadWeights(toneBlob, toneBytes))
        return false;
    findRests(drive, driveRests);
    restGain = restTone = std::numeric_limits<float>::quiet_NaN();
    return true;
}

bool PedalChain::loadOversampledStage(const void* driveBlob, int driveBytes,
                                      const void* toneBlob, int toneBytes)
{
    if (!driveX4.loadWeights(driveBlob, driveBytes) || !toneX4.loadWeights(toneBlob, toneBytes))
        return false;
    findRests(driveX4, driveX4Rests);
    restGain = restTone = std::numeric_limits<float>::quiet_NaN();
    return true;
}

void PedalChain::setOversampled(bool on)
{
    if (on == oversampled)
        return;
    oversampled = on;
    restGain = restTone = std::numeric_limits<float>::quiet_NaN();
}

DriveModel::HiddenVector PedalChain::restFor(const RestTable& rests, float gain)
{
    if (!(gain > 0.0f))
        return rests.front();
    const float position = std::min(gain, 1.0f) * static_cast<float>(knobSteps);
    const int below = std::min(static_cast<int>(position), knobSteps - 1);
    const float above = position - static_cast<float>(below);
    // Knob values sit on the steps up to float rounding; between steps the states are close
    // enough to a straight line for the networks to settle the difference unheard.
    if (above < 1e-3f)
        return rests[static_cast<std::size_t>(below)];
    if (above > 1.0f - 1e-3f)
        return rests[static_cast<std::size_t>(below + 1)];
    return rests[static_cast<std::size_t>(below)] * (1.0f - above) +
           rests[static_cast<std::size_t>(below + 1)] * above;
}

void PedalChain::reset(float gain, float tone, float level)
{
    // From a zero state the networks drift to their resting output over up to a third of a
    // second, which sounds as a thump at every start: they start where silence leaves them.
    smoothedGain = gain;
    smoothedTone = tone;
    smoothedLevel = level;
    if (!(gain == restGain && tone == restTone))
    {
        DriveModel& model = oversampled ? driveX4 : drive;
        driveAtRest = restFor(oversampled ? driveX4Rests : driveRests, gain);
        model.setState(driveAtRest);
        float driven = model.forward(0.0f, gain);
        if (oversampled)
        {
            drivenAtRest = driven;
            driven = FourTimesRate::restingOutput(driven);
        }
        ToneModel& toneModel = oversampled ? toneX4 : toneStage;
        toneAtRest = restingState(toneModel, driven, 1.0f - tone);
        toneModel.setState(toneAtRest);
        restOutput = toneModel.forward(driven, 1.0f - tone);
        restGain = gain;
        restTone = tone;
    }
    startAtRest();
    resting = level * restOutput;
}

void PedalChain::startAtRest()
{
    (oversampled ? driveX4 : drive).setState(driveAtRest);
    (oversampled ? toneX4 : toneStage).setState(toneAtRest);
    fourTimes.reset(drivenAtRest);
}

bool PedalChain::useSimdLevel(SimdLevel level)
{
    if (!isSupported(level))
        return false;
    drive.useSimdLevel(level);
    driveX4.useSimdLevel(level);
    toneStage.useSimdLevel(level);
    toneX4.useSimdLevel(level);
    chainStep = chainStepFor(level);
    return true;
}

void PedalChain::runNetworks(float* out, int n)
{
    for (int first = 0; first < n;)
    {
        if (oversampled)
            runOversampled(out, first, n);
        else
            chainStep(drive.view(), toneStage.view(),
                      {inputs + first, driveConditions + first, toneConditions + first, out + first,
                       n - first});
        int i = first;
        for (; i < n; ++i)
        {
            out[i] *= levels[i];
            if (!std::isfinite(out[i]) || !std::isfinite(inputs[i]))
                break;
        }
        if (i == n)
            return;
        // A NaN stays in the networks' state for good, and an infinite input drives every gate to
        // its end, from which they take a third of a second to come back: after either, start
        // them at rest again from the next sample. What the kernel computed beyond this one came
        // from the poisoned state.
        startAtRest();
        out[i] = 0.0f;
        first = i + 1;
    }
}

void PedalChain::runOversampled(float* out, int first, int n)
{
    for (int i = first; i < n; ++i)
    {
        const float condition = driveConditions[i];
        const float driven =
            fourTimes.process(inputs[i], [&](float x) { return driveX4.forward(x, condition); });
        out[i] = toneX4.forward(driven, toneConditions[i]);
    }
}

} // namespace grindle
