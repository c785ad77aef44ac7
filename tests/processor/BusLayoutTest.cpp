/*
 * Asks an unprepared processor what a host asks before audio runs: the channel layouts it takes,
 * judged by the shared expectMonoOrStereoOnly, and its fixed answers on name, programs, MIDI,
 * tail, latency and buses.
 */
#include "../common/BusLayoutCases.h"
#include "processor/TheGrindleAudioProcessor.h"

#include <ProductIdentity.h>
#include <gtest/gtest.h>

TEST(BusLayoutTest, OnlyMatchingMonoOrStereo)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TheGrindleAudioProcessor processor;
    expectMonoOrStereoOnly(processor, true);
}

TEST(IdentityTest, HostFacingAnswers)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TheGrindleAudioProcessor processor;
    EXPECT_EQ(processor.getName(), ProductIdentity::name);
    EXPECT_EQ(processor.getNumPrograms(), 1);
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    // Neither call may leave a trace: program 0 must still be called "Default" when its name is
    // read back.
    processor.changeProgramName(0, "Renamed");
    processor.setCurrentProgram(0);
    EXPECT_EQ(processor.getProgramName(0), "Default");
    EXPECT_FALSE(processor.acceptsMidi());
    EXPECT_FALSE(processor.producesMidi());
    EXPECT_EQ(processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ(processor.getLatencySamples(), 0);
    EXPECT_EQ(processor.getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(processor.getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(processor.getBusCount(true), 1);
    EXPECT_EQ(processor.getBusCount(false), 1);
}
