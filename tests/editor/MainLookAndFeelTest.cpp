// The top bar's knob: a grey ring inset by 4 pixels with a yellow pointer at the value's angle.
#include "editor/MainLookAndFeel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A transparent pixel reads as zero in every channel and a grey one has equal red and blue, so
// neither can pass.
bool isYellow(juce::Colour c)
{
    return c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() < 80;
}
} // namespace

TEST(MainLookAndFeelTest, PointerFollowsValueAtTheRim)
{
    struct Case
    {
        float position, angle;
    };
    // Angles are in radians clockwise from twelve o'clock, so position 0.5 of the sweep, -2.4 +
    // 0.5 * 4.8 = 0, points straight up.
    constexpr float start = -2.4f, end = 2.4f;
    const Case cases[] = {{0.0f, start}, {1.0f, end}, {0.5f, 0.0f}};

    // 31 x 40 at (2, 3): radius 15 - 4 = 11, centre (17.5, 23).
    constexpr float centreX = 17.5f, centreY = 23.0f, radius = 11.0f;
    MainLookAndFeel lookAndFeel;
    juce::Slider slider;

    for (const auto& c : cases)
    {
        // A fresh, transparent canvas for each case, so that no earlier pointer is left in the
        // pixels read.
        juce::Image canvas(juce::Image::ARGB, 40, 50, true);
        {
            juce::Graphics g(canvas);
            lookAndFeel.drawRotarySlider(g, 2, 3, 31, 40, c.position, start, end, slider);
        }
        // Image y grows downwards, hence the minus: angle 0 at distance 9.35 reads pixel (17, 13),
        // above the centre.
        const auto at = [&](float angle, float distance)
        {
            return canvas.getPixelAt((int)(centreX + distance * std::sin(angle)),
                                     (int)(centreY - distance * std::cos(angle)));
        };
        EXPECT_TRUE(isYellow(at(c.angle, 0.85f * radius))) << "position " << c.position;
        EXPECT_FALSE(isYellow(at(c.angle + 1.5f, 0.85f * radius))) << "position " << c.position;
        // The pointer reaches a third of the way in, no further.
        EXPECT_EQ(at(c.angle, 0.4f * radius).getAlpha(), 0) << "position " << c.position;
    }

    juce::Image ring(juce::Image::ARGB, 40, 50, true);
    {
        juce::Graphics g(ring);
        lookAndFeel.drawRotarySlider(g, 2, 3, 31, 40, 0.0f, start, end, slider);
    }
    // Pixel (6, 23), on the ring's left edge. At position 0 the pointer lies to the lower left,
    // near (10, 31), and leaves this pixel grey.
    const auto left = ring.getPixelAt((int)(centreX - radius), (int)centreY);
    EXPECT_GT(left.getAlpha(), 100);
    EXPECT_EQ(left.getRed(), left.getBlue());                                 // grey
    EXPECT_EQ(ring.getPixelAt((int)centreX, (int)centreY + 5).getAlpha(), 0); // not filled
    // Column 3 is inside the drawing area, which starts at 2, but outside the inset ring.
    EXPECT_EQ(ring.getPixelAt((int)(centreX - radius) - 3, (int)centreY).getAlpha(), 0);
}
