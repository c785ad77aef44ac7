#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

// The program's audio settings: the device, the one input channel the guitar is on, chosen among
// all of the device's inputs one by one (choosing another drops the first), the outputs, and
// whether the input is muted.
class GuitarAudioSettings : public juce::Component
{
public:
    GuitarAudioSettings(juce::AudioDeviceManager& devices, juce::Value& inputMuted);

    void paint(juce::Graphics& g) override;
    void resized() override;
    void childBoundsChanged(juce::Component* child) override;

private:
    juce::ToggleButton muteButton{"Mute audio input"};
    juce::AudioDeviceSelectorComponent deviceSelector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GuitarAudioSettings)
};
