/*
 * Turns the slider's value into a frame number and draws that frame over the knob's area.
 */
#include "SpriteKnobLookAndFeel.h"

#include <cmath>

void SpriteKnobLookAndFeel::drawRotarySlider(juce::Graphics& g, int, int, int width, int height,
                                             float, float, float, juce::Slider& slider)
{
    if (!spriteSheet.isValid() || numRows <= 0 || numColumns <= 0)
        return;

    // The frame follows the value's linear place in its range, so a skewed range does not bend
    // the sequence.
    const auto minimum = slider.getMinimum();
    // The range must not be empty, since its length is the divisor.
    const auto proportion =
        (float)((slider.getValue() - minimum) / (slider.getMaximum() - minimum));
    const auto numFrames = numRows * numColumns;
    // With 16 rows of 8, the middle of the range gives 63.5, rounded to frame 64: row 8, column 0.
    const auto index =
        juce::jlimit(0, numFrames - 1, (int)std::round((double)(numFrames - 1) * proportion));
    const auto row = (int)std::floor((float)index / (float)numColumns);
    const auto column = index - row * numColumns;

    // Truncated to whole pixels; a remainder at the right or bottom goes unused.
    const auto frameWidth = (int)((float)spriteSheet.getWidth() / (float)numColumns);
    const auto frameHeight = (int)((float)spriteSheet.getHeight() / (float)numRows);
    g.drawImage(spriteSheet, 0, 0, width, height, column * frameWidth, row * frameHeight,
                frameWidth, frameHeight, false);
}
