/*
 * Runs up to two channels of audio through the pedal's networks, either directly at the host's
 * rate or through a resampler per channel. prepare() picks the mode and the delay; process() hands
 * each block to the footswitch, which calls back into the stereo or the single-channel path. Both
 * paths read the knobs from the parameters' atomics while the networks run. A restart is done at
 * once and again at the next block, so that the sound begins from the knobs' latest positions.
 */
#include "NeuralPedalEngine.h"

#include "processor/BypassThreshold.h"
#include "processor/FlexyParameter.h"
#include "processor/ParameterLayout.h"

#include <BinaryData.h>

#include <algorithm>
#include <cmath>

namespace
{
// Gives the parameter its final name, the one hosts see, and its default value.
FlexyParameter& pedalParameter(juce::AudioProcessorValueTreeState& parameters,
                               const ParameterSpec& spec)
{
    auto* parameter = findFlexyParameter(parameters, spec.id);
    jassert(parameter != nullptr);
    parameter->displayName = spec.hostName;
    parameter->setValueNotifyingHost(parameter->convertTo0to1(spec.defaultValue));
    return *parameter;
}

float now(const FlexyParameter& parameter)
{
    // Relaxed order is enough, as each knob is read on its own and no other data depends on it.
    return parameter.value.load(std::memory_order_relaxed);
}
} // namespace

NeuralPedalEngine::NeuralPedalEngine(juce::AudioProcessorValueTreeState& parameters)
    : gain(pedalParameter(parameters, parameterSpec(ParameterIds::gain))),
      tone(pedalParameter(parameters, parameterSpec(ParameterIds::tone))),
      level(pedalParameter(parameters, parameterSpec(ParameterIds::level))),
      bypass(pedalParameter(parameters, parameterSpec(ParameterIds::bypass)))
{
    // Only the first chain is loaded here. The results are used by nothing but the assertions,
    // which vanish in release builds, hence maybe_unused.
    [[maybe_unused]] const bool loaded = chains[0].loadWeights(
        BinaryData::ts808_clip0_gru32_bin, BinaryData::ts808_clip0_gru32_binSize,
        BinaryData::ts808_tone_gru16_bin, BinaryData::ts808_tone_gru16_binSize);
    jassert(loaded);
    [[maybe_unused]] const bool loadedX4 = chains[0].loadOversampledStage(
        BinaryData::ts808_clip0_gru16_x4_bin, BinaryData::ts808_clip0_gru16_x4_binSize,
        BinaryData::ts808_tone_gru16_x4_bin, BinaryData::ts808_tone_gru16_x4_binSize);
    jassert(loadedX4);
    // Loading works out the networks' resting states; the second channel takes them as they are.
    for (size_t channel = 1; channel < maxChannels; ++channel)
        chains[channel] = chains[0];
}

bool NeuralPedalEngine::useSimdLevel(grindle::SimdLevel simdLevel)
{
    // Every channel runs on the same processor: the first refuses what all would.
    for (auto& chain : chains)
        if (!chain.useSimdLevel(simdLevel))
            return false;
    return true;
}

bool NeuralPedalEngine::loadOversampledStage(const void* driveBlob, int driveBytes,
                                             const void* toneBlob, int toneBytes)
{
    // Loads into a copy, so a refused blob leaves the running chains as they were. The copy starts
    // from the first chain and so brings the other weights along.
    grindle::PedalChain loaded = chains[0];
    if (!loaded.loadOversampledStage(driveBlob, driveBytes, toneBlob, toneBytes))
        return false;
    chains.fill(loaded);
    return true;
}

// Must run before processing and again after setOversampled(), which by itself only stores the
// choice. At 44100 Hz the engine is direct and the resamplers are left unprepared; at 96000 Hz
// they are prepared.
int NeuralPedalEngine::prepare(double sampleRate, int maximumBlockSize)
{
    using grindle::StageTiming;
    directMode = !StageTiming::resamples(sampleRate);
    if (!directMode)
        for (auto& resampler : resamplers)
            resampler.prepare(sampleRate, maximumBlockSize,
                              StageTiming::conversionFor(oversampled, sampleRate));

    for (auto& chain : chains)
        chain.setOversampled(oversampled);
    const int latency = StageTiming::latency(sampleRate, oversampled);
    // Prepared for the largest latency at this rate, then set to the delay of the chosen mode, so
    // that the bypassed signal lines up with the pedal's.
    footswitch.prepare(StageTiming::largestLatency(sampleRate),
                       grindle::BypassCrossfade::fadeLengthFor(sampleRate));
    footswitch.setDelay(latency);
    reset();
    return latency;
}

void NeuralPedalEngine::reset()
{
    start();
    // Hosts may set the knobs after preparing and before the first block (the LV2 client
    // prepares at instantiation): that block starts again at the knobs it finds.
    startPending = true;
}

// Each chain is reset before its resampler, which starts from the resting output the chain has at
// the current knobs.
void NeuralPedalEngine::start()
{
    for (size_t channel = 0; channel < maxChannels; ++channel)
    {
        chains[channel].reset(now(gain), now(tone), now(level));
        if (!directMode)
            resamplers[channel].reset(chains[channel].restingOutput());
    }
    footswitch.reset();
}

void NeuralPedalEngine::process(juce::AudioBuffer<float>& buffer, int numChannels)
{
    // Asking for 2 channels of a mono buffer gives 1, and asking for 4 of a stereo one gives 2.
    numChannels = std::min({numChannels, maxChannels, buffer.getNumChannels()});
    // Returning here leaves startPending set, so an empty call does not use up the fresh start.
    if (numChannels <= 0)
        return;
    if (startPending)
    {
        start();
        startPending = false;
    }
    // Read once per block, so the footswitch sees one position for all of its samples.
    const bool bypassed = isBypassed(now(bypass));
    footswitch.process(buffer.getArrayOfWritePointers(), numChannels, buffer.getNumSamples(),
                       bypassed,
                       [this](float* const* channels, int count, int n)
                       {
                           if (count == 2)
                               processStereo(channels[0], channels[1], n);
                           else
                               for (int channel = 0; channel < count; ++channel)
                                   processChannel(channel, channels[channel], n);
                       });
}

void NeuralPedalEngine::processStereo(float* left, float* right, int numSamples)
{
    // Mono blocks in between leave the second channel's conversion behind the first's.
    if (!directMode && !resamplers[0].inStepWith(resamplers[1]))
    {
        // Each channel goes through its own resampler at its own position. This costs more time
        // than the pair but needs no common step.
        processChannel(0, left, numSamples);
        processChannel(1, right, numSamples);
        return;
    }
    // Both channels' networks side by side, which hides much of each one's latency.
    const auto knobs = [this] {
        return grindle::PedalChain::Knobs{now(gain), now(tone), now(level)};
    };
    // Captures by reference, which holds because the lambda is used only during this call.
    const auto pedals = [&](float* a, float* b, const float* fourA, const float* fourB, int count)
    { grindle::PedalChain::processPair(chains[0], chains[1], a, b, fourA, fourB, count, knobs); };

    // Without a resampler there is no signal at four times the rate, so null is passed for it.
    if (directMode)
        pedals(left, right, nullptr, nullptr, numSamples);
    else
        grindle::ChannelResampler::processPair(resamplers[0], resamplers[1], left, right,
                                               numSamples, pedals);
}

// Serves mono blocks and stereo blocks whose resamplers are out of step. The samples are replaced
// in place, and only this channel's chain and resampler move on.
void NeuralPedalEngine::processChannel(int channel, float* samples, int numSamples)
{
    auto& chain = chains[static_cast<size_t>(channel)];
    // The knobs are read afresh for every sample the networks see.
    const auto knobs = [this] {
        return grindle::PedalChain::Knobs{now(gain), now(tone), now(level)};
    };
    const auto pedal = [&](float* run, const float* fourTimes, int count)
    { chain.process(run, fourTimes, count, knobs); };

    if (directMode)
        pedal(samples, nullptr, numSamples);
    else
        resamplers[static_cast<size_t>(channel)].process(samples, numSamples, pedal);
}
