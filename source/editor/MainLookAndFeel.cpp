/*
 * Draws a rotary slider as a thin ring and a pointer turned to the value's angle, both sized from
 * the area handed over.
 */
#include "MainLookAndFeel.h"

MainLookAndFeel::MainLookAndFeel()
{
    setColour(juce::Slider::thumbColourId, juce::Colour(0xff808080));
}

void MainLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height,
                                       float sliderPosProportional, float rotaryStartAngle,
                                       float rotaryEndAngle, juce::Slider&)
{
    // The shorter side decides, less a 4-pixel margin: 30 by 40 gives 15 - 4 = 11.
    const auto radius = (float)juce::jmin(width / 2, height / 2) - 4.0f;
    const auto centreX = (float)x + (float)width * 0.5f;
    const auto centreY = (float)y + (float)height * 0.5f;
    const auto angle =
        rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);

    g.setColour(juce::Colour(0xff808080));
    g.drawEllipse(centreX - radius, centreY - radius, 2.0f * radius, 2.0f * radius, 1.0f);

    juce::Path pointer;
    // Built upright around the origin, so the rotation turns it about the knob's centre before the
    // translation moves it there.
    pointer.addRectangle(-1.0f, -radius, 2.0f, radius * 0.33f);
    pointer.applyTransform(juce::AffineTransform::rotation(angle).translated(centreX, centreY));
    g.setColour(juce::Colour(0xffffff00));
    g.fillPath(pointer);
}
