#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Draws the top bar's small knobs: a grey ring with a short yellow pointer at the rim.
class MainLookAndFeel : public juce::LookAndFeel_V4
{
public:
    MainLookAndFeel();

    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height,
                          float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                          juce::Slider& slider) override;
};
