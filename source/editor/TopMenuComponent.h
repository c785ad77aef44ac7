#pragma once

#include "MainLookAndFeel.h"
#include "processor/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The dark strip across the top of the editor: logo, title, and the input, output and mix knobs.
class TopMenuComponent : public juce::Component
{
public:
    TopMenuComponent(juce::AudioProcessorValueTreeState& state, float scaleToUse);

    // Lays the bar out again at another scale; the owner then gives it its new size.
    void setScale(float newScale);

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    using Attachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    void setUpKnob(juce::Slider& knob, std::unique_ptr<Attachment>& attachment,
                   const ParameterSpec& parameter, juce::Label& caption,
                   const juce::String& captionText);
    juce::Font captionFont() const;
    void setFonts();

    // Declaration order is destruction order: each attachment goes before its knob, and the
    // look-and-feel outlives every knob that uses it.
    juce::AudioProcessorValueTreeState& valueTreeState;
    float scale;
    MainLookAndFeel mainLookAndFeel;
    std::unique_ptr<juce::Drawable> logo;
    juce::Label titleLabel;
    juce::Label preGainLabel;
    juce::Slider preGainSlider;
    std::unique_ptr<Attachment> preGainAttachment;
    juce::Label postGainLabel;
    juce::Slider postGainSlider;
    std::unique_ptr<Attachment> postGainAttachment;
    juce::Label dryWetLabel;
    juce::Slider dryWetSlider;
    std::unique_ptr<Attachment> dryWetAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TopMenuComponent)
};
