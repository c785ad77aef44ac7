#include "StandaloneGuitarProcessor.h"

#include <algorithm>

using Set = juce::AudioChannelSet;

StandaloneGuitarProcessor::StandaloneGuitarProcessor()
{
    // The program asks the device for as many inputs as this layout has: one.
    BusesLayout guitar;
    guitar.inputBuses.add(Set::mono());
    guitar.outputBuses.add(Set::stereo());
    setBusesLayout(guitar);
}

bool StandaloneGuitarProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto& output = layouts.getMainOutputChannelSet();
    return layouts.getMainInputChannelSet() == Set::mono() &&
           (output == Set::mono() || output == Set::stereo());
}

void StandaloneGuitarProcessor::processBlock(juce::AudioBuffer<float>& buffer,
                                             juce::MidiBuffer& midi)
{
    // On JACK the device restarts at every (dis)connection with only the connected ports, and the
    // player may then hand over fewer channels than this layout has: one input and no output
    // while a patchbay connects. Nothing is heard then, and the pedal must not reach past them.
    if (buffer.getNumChannels() < std::max(getTotalNumInputChannels(), getTotalNumOutputChannels()))
    {
        buffer.clear();
        return;
    }
    // The pedal runs on the first channel only and clears the others.
    TheGrindleAudioProcessor::processBlock(buffer, midi);
    for (int channel = 1; channel < getTotalNumOutputChannels(); ++channel)
        buffer.copyFrom(channel, 0, buffer, 0, 0, buffer.getNumSamples());
}
