#pragma once

#include "BaseEditorComponent.h"
#include "SpriteKnobLookAndFeel.h"

#include <array>
#include <memory>

class FlexyParameter;

// The pedal face: the photograph, the three sprite knobs, the footswitch and the status LED.
class GrindleComponent : public BaseEditorComponent, public juce::Button::Listener
{
public:
    GrindleComponent(TheGrindleAudioProcessor& processor, juce::AudioProcessorValueTreeState& state,
                     float scaleToUse);
    ~GrindleComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

private:
    juce::Rectangle<int> ledBounds() const;

    // Declaration order is destruction order: look-and-feels go before the attachments, and each
    // attachment before its knob.
    juce::Image backgroundImage;
    std::array<juce::Slider, 3> knobs;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, 3>
        knobAttachments;
    std::array<SpriteKnobLookAndFeel, 3> knobLookAndFeels;
    FlexyParameter* bypassParam = nullptr;
    juce::ImageButton footswitch;
    juce::Image ledImage;
    // Repaints the LED whatever changed "pbypass": host automation, a restored state or a click;
    // and hands the footswitch's clicks to the host as gestures.
    std::unique_ptr<juce::ParameterAttachment> bypassAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GrindleComponent)
};
