#pragma once

#include "GrindleComponent.h"
#include "KnobReadout.h"
#include "OversamplingMenu.h"
#include "StageSwitch.h"
#include "TopMenuComponent.h"
#include "update/AsyncUpdateCheck.h"
#include "update/UpdateOverlay.h"
#include "update/UpdateSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class TheGrindleAudioProcessor;

// The plug-in's window: the pedal face with the top bar above it, for ten seconds after opening
// when a newer version exists the update notice along the bottom, and over them all the value of
// the knob under the mouse. It can be resized from 100 % to 250 % of its design size, keeping its
// proportions, and opens at the size it was left at. A host's or desktop's scale comes on top
// through juce::AudioProcessorEditor::setScaleFactor, the framework's own hook, which every
// format calls with its host's factor.
class TheGrindleAudioProcessorEditor : public juce::AudioProcessorEditor, public juce::MultiTimer
{
public:
    static constexpr int updateNoticeTimerId = 2;
    static constexpr int updateNoticeMs = 10000;

    // The update settings are the build's own; tests pass a server of their own.
    TheGrindleAudioProcessorEditor(
        TheGrindleAudioProcessor& processor, juce::AudioProcessorValueTreeState& state,
        const UpdateSettings& updateSettings = getProductUpdateSettings());
    ~TheGrindleAudioProcessorEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void timerCallback(int timerID) override;

private:
    void showUpdateNotice(int latestVersion);
    juce::Rectangle<int> boundsAt(float sizePercent) const;

    std::unique_ptr<GrindleComponent> pedalComponent;
    std::unique_ptr<TopMenuComponent> topMenu;
    juce::AudioProcessorValueTreeState& valueTreeState;
    float scale;
    TheGrindleAudioProcessor& processorRef;
    UpdateOverlay updateOverlay;
    OversamplingMenu oversamplingMenu;
    StageSwitch stageSwitch;
    // After the pedal face and the top bar, so that it lets go of their knobs before they go.
    KnobReadout knobReadout;
    // Last, so that its request is cancelled before anything it reports to goes.
    std::unique_ptr<AsyncUpdateCheck> updateCheck;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TheGrindleAudioProcessorEditor)
};
