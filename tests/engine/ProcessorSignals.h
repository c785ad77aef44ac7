/*
 * Lets tests set parameters, make seeded noise and push audio through a processor block by block.
 * The shorter renderInBlocks overloads end in the general one, which copies the input and has a
 * callback overwrite the copy slice by slice, so the caller's buffer stays unchanged and can be
 * rendered again. Preparing the processor is left to the caller.
 */
#pragma once

#include "processor/FlexyParameter.h"
#include "processor/ParameterLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// Signals and drivers shared by the engine, chain and hosted tests.
namespace signals
{

// Sets a parameter to a plain value (dB, percent or 0..1) the way a host does.
inline void setPlain(juce::AudioProcessorValueTreeState& parameters, const char* id, float plain)
{
    // The id has to name an existing parameter, because the result is dereferenced straight away.
    auto* parameter = findFlexyParameter(parameters, id);
    parameter->setValueNotifyingHost(parameter->convertTo0to1(plain));
}

// Reproducible noise, different on every channel.
inline juce::AudioBuffer<float> noise(int numChannels, int numSamples, float amplitude, int seed)
{
    juce::Random random(seed);
    juce::AudioBuffer<float> buffer(numChannels, numSamples);
    // One generator runs through the channels in turn, so a new length changes every channel after
    // the first. A draw of 0.25 at amplitude 0.5 gives -0.25.
    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample(channel, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
    return buffer;
}

// Feeds the input through process(block) in blocks whose lengths nextBlockSize() chooses.
inline juce::AudioBuffer<float>
renderInBlocks(const juce::AudioBuffer<float>& input, const std::function<int()>& nextBlockSize,
               const std::function<void(juce::AudioBuffer<float>&)>& process)
{
    juce::AudioBuffer<float> output(input);
    for (int start = 0; start < output.getNumSamples();)
    {
        // The last block is cut to fit: 6000 samples at 512 make 11 full blocks and one of 368. A
        // size below 1 would keep the loop from advancing.
        const int length = std::min(nextBlockSize(), output.getNumSamples() - start);
        // Refers to output's own memory, so whatever process writes lands in the result.
        juce::AudioBuffer<float> block(output.getArrayOfWritePointers(), output.getNumChannels(),
                                       start, length);
        process(block);
        start += length;
    }
    return output;
}

inline juce::AudioBuffer<float>
renderInBlocks(const juce::AudioBuffer<float>& input, int blockSize,
               const std::function<void(juce::AudioBuffer<float>&)>& process)
{
    return renderInBlocks(
        input, [blockSize] { return blockSize; }, process);
}

inline juce::AudioBuffer<float> renderInBlocks(juce::AudioProcessor& processor,
                                               const juce::AudioBuffer<float>& input, int blockSize)
{
    juce::MidiBuffer midi;
    return renderInBlocks(input, blockSize,
                          [&](juce::AudioBuffer<float>& block)
                          { processor.processBlock(block, midi); });
}

// NaN and both infinities fail; an empty buffer passes.
inline bool allFinite(const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (!std::isfinite(buffer.getSample(channel, i)))
                return false;
    return true;
}

} // namespace signals
