#pragma once

#include "GrindleComponent.h"
#include "TopMenuComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class TheGrindleAudioProcessor;

// The plug-in's fixed-size window: the pedal face with the top bar above it.
class TheGrindleAudioProcessorEditor : public juce::AudioProcessorEditor, public juce::MultiTimer
{
public:
    TheGrindleAudioProcessorEditor(TheGrindleAudioProcessor& processor,
                                   juce::AudioProcessorValueTreeState& state);
    ~TheGrindleAudioProcessorEditor() override;

    void paint(juce::Graphics& g) override;
    void timerCallback(int timerID) override;

private:
    std::unique_ptr<GrindleComponent> pedalComponent;
    std::unique_ptr<TopMenuComponent> topMenu;
    juce::AudioProcessorValueTreeState& valueTreeState;
    float scale;
    TheGrindleAudioProcessor& processorRef;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TheGrindleAudioProcessorEditor)
};
