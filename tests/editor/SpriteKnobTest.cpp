// Which frame of the sprite sheet a pedal knob draws for its value, and where.
#include "editor/SpriteKnobLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
constexpr int columns = 8, rows = 16, frameWidth = 136, frameHeight = 128;

// Each frame is one flat colour whose red channel is the frame number.
juce::Image numberedSheet()
{
    juce::Image sheet(juce::Image::ARGB, columns * frameWidth, rows * frameHeight, true);
    juce::Graphics g(sheet);
    for (int frame = 0; frame < columns * rows; ++frame)
    {
        g.setColour(juce::Colour((juce::uint8)frame, 200, 50));
        g.fillRect((frame % columns) * frameWidth, (frame / columns) * frameHeight, frameWidth,
                   frameHeight);
    }
    return sheet;
}

// Draws the knob into a larger canvas with a drawing area that does not start at (0, 0).
juce::Image drawKnob(SpriteKnobLookAndFeel& lookAndFeel, double value)
{
    juce::Slider slider;
    slider.setRange(0.0, 1.0);
    slider.setValue(value);
    juce::Image canvas(juce::Image::ARGB, 120, 100, true);
    juce::Graphics g(canvas);
    lookAndFeel.drawRotarySlider(g, 7, 5, 90, 80, 0.9f, 0.0f, 1.0f, slider);
    return canvas;
}
} // namespace

TEST(SpriteKnobTest, ValueChoosesFrameRowByRow)
{
    struct Case
    {
        double value;
        int frame;
    };
    // 127 * 0.5 = 63.5 rounds away from zero; 127 * 0.25 = 31.75 rounds up.
    const Case cases[] = {{0.0, 0}, {0.01, 1}, {0.25, 32}, {0.5, 64}, {1.0, 127}};

    SpriteKnobLookAndFeel lookAndFeel;
    lookAndFeel.spriteSheet = numberedSheet();
    lookAndFeel.numRows = rows;
    lookAndFeel.numColumns = columns;

    for (const auto& c : cases)
    {
        const auto canvas = drawKnob(lookAndFeel, c.value);
        // The frame is squeezed into 90 x 80 from the slider's own top-left corner; the
        // drawing area passed in is ignored.
        EXPECT_EQ(canvas.getPixelAt(45, 40).getRed(), c.frame) << "value " << c.value;
        EXPECT_EQ(canvas.getPixelAt(1, 1).getRed(), c.frame) << "value " << c.value;
        EXPECT_EQ(canvas.getPixelAt(88, 78).getRed(), c.frame) << "value " << c.value;
        EXPECT_EQ(canvas.getPixelAt(95, 50).getAlpha(), 0) << "value " << c.value;
        EXPECT_EQ(canvas.getPixelAt(50, 85).getAlpha(), 0) << "value " << c.value;
    }
}

TEST(SpriteKnobTest, NullSheetDrawsNothing)
{
    SpriteKnobLookAndFeel lookAndFeel;
    lookAndFeel.numRows = rows;
    lookAndFeel.numColumns = columns;

    const auto canvas = drawKnob(lookAndFeel, 0.5);
    for (int y = 0; y < canvas.getHeight(); ++y)
        for (int x = 0; x < canvas.getWidth(); ++x)
            ASSERT_EQ(canvas.getPixelAt(x, y).getAlpha(), 0) << x << ", " << y;
}
