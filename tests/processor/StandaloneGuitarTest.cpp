/*
 * Compares the standalone processor, with one input and two outputs, to the plug-in run in mono.
 * Both get the same settings and the same first channel of noise, and the standalone's two outputs
 * must equal the mono result sample for sample. Other tests cover the layouts it accepts and
 * buffers with too few channels.
 */
#include "../engine/ProcessorSignals.h"
#include "processor/StandaloneGuitarProcessor.h"

#include <gtest/gtest.h>

using Set = juce::AudioChannelSet;

TEST(StandaloneGuitarTest, OneInputHeardOnOneOrTwoOutputs)
{
    juce::ScopedJuceInitialiser_GUI juce;
    StandaloneGuitarProcessor processor;
    EXPECT_EQ(processor.getTotalNumInputChannels(), 1);
    EXPECT_EQ(processor.getTotalNumOutputChannels(), 2);

    struct Case
    {
        Set in, out;
        bool accepted;
    };
    // Unlike the plug-in, this processor refuses stereo in and out, and takes mono to stereo.
    const Case cases[] = {
        {Set::mono(), Set::stereo(), true},    {Set::mono(), Set::mono(), true},
        {Set::stereo(), Set::stereo(), false}, {Set::disabled(), Set::stereo(), false},
        {Set::mono(), Set::disabled(), false}, {Set::mono(), Set::createLCR(), false},
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(c.in);
        layout.outputBuses.add(c.out);
        EXPECT_EQ(processor.checkBusesLayoutSupported(layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

// The program's device player hands over as many channels as the device has open; a second input
// (the other half of a chosen pair) must neither reach the pedal nor the speakers.
TEST(StandaloneGuitarTest, BothOutputsAreTheFirstInputThroughTheMonoPlugin)
{
    juce::ScopedJuceInitialiser_GUI juce;
    for (const double rate : {44100.0, 48000.0})
    {
        SCOPED_TRACE(rate);
        StandaloneGuitarProcessor standalone;
        TheGrindleAudioProcessor monoPlugin;
        // One channel each way, set before prepareToPlay so that the plug-in is prepared as mono.
        monoPlugin.setPlayConfigDetails(1, 1, rate, 256);
        // The cast gives both pointers one type, which the braced list needs to be deduced.
        for (auto* processor : {static_cast<TheGrindleAudioProcessor*>(&standalone), &monoPlugin})
        {
            signals::setPlain(processor->parameters, "p0", 0.8f);
            signals::setPlain(processor->parameters, "drywet", 70.0f);
            processor->prepareToPlay(rate, 256);
        }

        // The standalone gets both noise channels, the reference only a copy of the first, so a
        // second input leaking into the sound would break the equality.
        auto input = signals::noise(2, 4096, 0.3f, 7);
        juce::AudioBuffer<float> guitar(1, input.getNumSamples());
        guitar.copyFrom(0, 0, input, 0, 0, input.getNumSamples());

        const auto played = signals::renderInBlocks(standalone, input, 256);
        const auto expected = signals::renderInBlocks(monoPlugin, guitar, 256);
        // Two silent renders would also compare equal, so the reference must be audible first.
        ASSERT_GT(expected.getRMSLevel(0, 0, expected.getNumSamples()), 0.01f);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < played.getNumSamples(); ++i)
                ASSERT_EQ(played.getSample(channel, i), expected.getSample(0, i))
                    << "channel " << channel << ", sample " << i;
    }
}

// A JACK device counts only connected ports: for a moment it can offer one channel or none.
TEST(StandaloneGuitarTest, FewerChannelsThanTheLayoutGiveSilence)
{
    juce::ScopedJuceInitialiser_GUI juce;
    StandaloneGuitarProcessor processor;
    processor.prepareToPlay(48000.0, 256);
    juce::MidiBuffer midi;
    // The layout needs two channels for its outputs, so both counts fall short. With 0 there is no
    // sample to check, and the test only asks that the call returns.
    for (const int channels : {0, 1})
    {
        // Filled with noise, so silence afterwards means that processBlock cleared what it was
        // given.
        auto buffer = signals::noise(channels, 256, 0.3f, 3);
        processor.processBlock(buffer, midi);
        for (int channel = 0; channel < channels; ++channel)
            EXPECT_EQ(buffer.getMagnitude(channel, 0, 256), 0.0f) << channels << " channel(s)";
    }
}
