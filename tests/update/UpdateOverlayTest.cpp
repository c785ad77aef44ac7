/*
 * Checks the update strip on its own, without an editor or a server: what its link says and opens,
 * where the link sits, and how the strip paints. Layout is driven through setBounds, and painting
 * is read back from snapshots, which work although the strip is never made visible.
 */
#include "update/UpdateOverlay.h"

#include <gtest/gtest.h>

namespace
{
juce::HyperlinkButton& linkOf(UpdateOverlay& overlay)
{
    auto* link = dynamic_cast<juce::HyperlinkButton*>(overlay.getChildComponent(0));
    EXPECT_NE(link, nullptr);
    return *link;
}
} // namespace

TEST(UpdateOverlayTest, HiddenStripWithOneLinkToTheSite)
{
    juce::ScopedJuceInitialiser_GUI juce;
    struct Case
    {
        const char* root;
        const char* text;
        const char* url;
    };
    // A trailing slash is dropped from the link's address. A port stays in the address but is left
    // out of the text.
    const Case cases[] = {
        {"https://www.velmora.example/", "New update available on www.velmora.example!",
         "https://www.velmora.example"},
        {"http://127.0.0.1:8080", "New update available on 127.0.0.1!", "http://127.0.0.1:8080"},
    };
    for (const auto& c : cases)
    {
        UpdateOverlay overlay(c.root);
        EXPECT_FALSE(overlay.isVisible());
        ASSERT_EQ(overlay.getNumChildComponents(), 1);
        auto& link = linkOf(overlay);
        EXPECT_TRUE(link.isVisible());
        EXPECT_EQ(link.getButtonText(), c.text);
        EXPECT_EQ(link.getURL().toString(false), c.url);
        EXPECT_EQ(link.findColour(juce::HyperlinkButton::textColourId), juce::Colour(0xffc8c8c8));
        EXPECT_EQ(link.getJustificationType(), juce::Justification::horizontallyCentred);
    }
}

TEST(UpdateOverlayTest, LinkTakesTheMiddleOfTheStrip)
{
    juce::ScopedJuceInitialiser_GUI juce;
    struct Case
    {
        juce::Rectangle<int> strip, link;
    };
    // The link is inset by a tenth of the width and a fifth of the height, rounded down: 99 by 7
    // gives x 9, y 1, width 79 and height 4. Its bounds are relative to the strip, hence y 6 and
    // not 336.
    const Case cases[] = {
        {{0, 330, 330, 30}, {33, 6, 264, 18}},
        {{0, 0, 99, 7}, {9, 1, 79, 4}},
    };
    UpdateOverlay overlay("https://www.velmora.example");
    for (const auto& c : cases)
    {
        overlay.setBounds(c.strip);
        EXPECT_EQ(linkOf(overlay).getBounds(), c.link) << c.strip.toString();
    }
}

TEST(UpdateOverlayTest, TextGrowsWithTheStrip)
{
    juce::ScopedJuceInitialiser_GUI juce;
    UpdateOverlay overlay("https://www.velmora.example");
    // Counts the pixel rows holding at least one bright pixel; the black fill stays below the
    // threshold. The width is fixed, so only the height can change the result.
    const auto inkHeight = [&](int stripHeight)
    {
        overlay.setBounds(0, 0, 1200, stripHeight);
        const auto image = overlay.createComponentSnapshot(overlay.getLocalBounds());
        auto rows = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y).getRed() > 0x60)
                {
                    ++rows;
                    break;
                }
        return rows;
    };
    const auto small = inkHeight(30);
    const auto large = inkHeight(120);
    // Without any text in the small strip, the ratio below would prove nothing.
    EXPECT_GT(small, 0);
    // A font of fixed height 12 would draw both the same.
    EXPECT_GT(large, 3 * small);
}

TEST(UpdateOverlayTest, PaintsHalfTransparentBlack)
{
    juce::ScopedJuceInitialiser_GUI juce;
    UpdateOverlay overlay("https://www.velmora.example");
    overlay.setBounds(0, 0, 330, 30);
    const auto image = overlay.createComponentSnapshot(overlay.getLocalBounds());
    // Corners lie outside the link, so only the overlay's own fill shows there.
    for (const auto& point : {juce::Point<int>(0, 0), juce::Point<int>(329, 29)})
    {
        const auto pixel = image.getPixelAt(point.x, point.y);
        // Half of 255 is no whole number, so one step of rounding either way is accepted.
        EXPECT_NEAR(pixel.getAlpha(), 0x80, 1) << point.toString();
        // The OR is zero only if all three channels are.
        EXPECT_EQ(pixel.getRed() | pixel.getGreen() | pixel.getBlue(), 0) << point.toString();
    }
}
