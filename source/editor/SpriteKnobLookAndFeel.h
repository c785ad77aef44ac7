#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Draws a pedal knob as one frame of a pre-rendered sprite sheet. Frames run row by row from the
// top-left, the first at the knob's minimum and the last at its maximum. The owner sets the three
// members before the first paint.
class SpriteKnobLookAndFeel : public juce::LookAndFeel_V4
{
public:
    SpriteKnobLookAndFeel() = default;
    ~SpriteKnobLookAndFeel() override = default;

    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height,
                          float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                          juce::Slider& slider) override;

    juce::Image spriteSheet;
    int numRows = 0;
    int numColumns = 0;
};
