/*
 * Puts layout and identity questions to processors that are never prepared. The layout test
 * compares each verdict with a table row; the identity test compares with literal answers.
 */
#include "processor/TheGrindleAudioProcessor.h"

#include <gtest/gtest.h>

TEST(BusLayout, OnlyMatchingMonoOrStereo)
{
    // Declared before the processor so that it is destroyed after it: JUCE must outlive the
    // objects built on it.
    juce::ScopedJuceInitialiser_GUI juce;
    TheGrindleAudioProcessor processor;
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set in, out;
        bool accepted;
    };
    // Matching sides are not enough: 5.1 in and out is refused, and so is a disabled bus on either
    // side.
    const Case cases[] = {
        {Set::stereo(), Set::stereo(), true},
        {Set::mono(), Set::mono(), true},
        {Set::mono(), Set::stereo(), false},
        {Set::stereo(), Set::mono(), false},
        {Set::disabled(), Set::stereo(), false},
        {Set::stereo(), Set::disabled(), false},
        {Set::create5point1(), Set::create5point1(), false},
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

TEST(Identity, HostFacingAnswers)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TheGrindleAudioProcessor processor;
    EXPECT_EQ(processor.getName(), "The Grindle");
    EXPECT_EQ(processor.getNumPrograms(), 1);
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    processor.changeProgramName(0, "Renamed");
    processor.setCurrentProgram(0);
    EXPECT_EQ(processor.getProgramName(0), "Default");
    EXPECT_FALSE(processor.acceptsMidi());
    EXPECT_FALSE(processor.producesMidi());
    EXPECT_EQ(processor.getTailLengthSeconds(), 0.0);
    // Zero holds because nothing was prepared; prepareToPlay sets the latency of the drive stage
    // at the given rate.
    EXPECT_EQ(processor.getLatencySamples(), 0);
    EXPECT_EQ(processor.getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(processor.getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(processor.getBusCount(true), 1);
    EXPECT_EQ(processor.getBusCount(false), 1);
}
