#pragma once

#include "TheGrindleAudioProcessor.h"

// The standalone program's processor. A guitar is one channel: the first input the device gives
// is played through one channel of the pedal and heard on every output. Hosts get the plug-in's
// own buses instead, where a mono track does the same.
class StandaloneGuitarProcessor : public TheGrindleAudioProcessor
{
public:
    StandaloneGuitarProcessor();

    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using TheGrindleAudioProcessor::processBlock;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StandaloneGuitarProcessor)
};
