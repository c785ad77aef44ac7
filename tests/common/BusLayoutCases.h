#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

// The layout rule, checked in-process and through a VST3 host alike: matching mono or stereo only.
// A VST3 host switches buses off on its own, so disabled buses are checked in-process only.
inline void expectMonoOrStereoOnly(juce::AudioProcessor& processor, bool withDisabledBuses)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set in, out;
        bool accepted;
        bool disables;
    };
    const Case cases[] = {
        {Set::stereo(), Set::stereo(), true, false},
        {Set::mono(), Set::mono(), true, false},
        {Set::mono(), Set::stereo(), false, false},
        {Set::stereo(), Set::mono(), false, false},
        {Set::createLCR(), Set::createLCR(), false, false},
        {Set::create5point1(), Set::create5point1(), false, false},
        {Set::disabled(), Set::stereo(), false, true},
        {Set::stereo(), Set::disabled(), false, true},
    };
    for (const auto& c : cases)
    {
        if (c.disables && !withDisabledBuses)
            continue;
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(c.in);
        layout.outputBuses.add(c.out);
        EXPECT_EQ(processor.checkBusesLayoutSupported(layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}
