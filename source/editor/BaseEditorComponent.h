#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class TheGrindleAudioProcessor;

// What every face of the editor shares: the parameters it attaches to and its scale.
class BaseEditorComponent : public juce::Component
{
public:
    BaseEditorComponent(TheGrindleAudioProcessor& processor,
                        juce::AudioProcessorValueTreeState& state, float scaleToUse);
    ~BaseEditorComponent() override;

    // Lays the face out again at another scale; the owner then gives it its new size.
    void setScale(float newScale);

protected:
    juce::AudioProcessorValueTreeState& valueTreeState;
    TheGrindleAudioProcessor& processorRef;
    float scale;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BaseEditorComponent)
};
