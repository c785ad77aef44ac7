#include "StandaloneGuitarProcessor.h"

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
    // The pedal ran on the first channel only and cleared the others.
    TheGrindleAudioProcessor::processBlock(buffer, midi);
    for (int channel = 1; channel < getTotalNumOutputChannels(); ++channel)
        buffer.copyFrom(channel, 0, buffer, 0, 0, buffer.getNumSamples());
}
