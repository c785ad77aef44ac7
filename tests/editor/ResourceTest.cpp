// The embedded artwork has the sizes the editor lays out, and the shared bold font is one object.
#include "editor/BoldFont.h"

#include <BinaryData.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

TEST(EmbeddedResourcesTest, PicturesDecodeAtTheirDrawnSizes)
{
    struct Case
    {
        const char* name;
        const char* data;
        // Length of the encoded data in bytes; the width and height below are in decoded pixels.
        int size;
        int width, height;
    };
    // A knob sheet of 1088 x 2048 holds 8 columns and 16 rows of 136 x 128 frames; another size
    // would shift the frames cut from it.
    const Case cases[] = {
        {"background", BinaryData::thegrindle_bg0_jpg, BinaryData::thegrindle_bg0_jpgSize, 880,
         960},
        {"knob 0", BinaryData::ts808_knob0_sheet_jpg, BinaryData::ts808_knob0_sheet_jpgSize, 1088,
         2048},
        {"knob 1", BinaryData::ts808_knob1_sheet_jpg, BinaryData::ts808_knob1_sheet_jpgSize, 1088,
         2048},
        {"knob 2", BinaryData::ts808_knob2_sheet_jpg, BinaryData::ts808_knob2_sheet_jpgSize, 1088,
         2048},
        {"switch up", BinaryData::ts808_switch_unpressed_jpg,
         BinaryData::ts808_switch_unpressed_jpgSize, 160, 136},
        {"switch down", BinaryData::ts808_switch_pressed_jpg,
         BinaryData::ts808_switch_pressed_jpgSize, 160, 136},
        {"LED", BinaryData::ts808_led_on_jpg, BinaryData::ts808_led_on_jpgSize, 80, 80},
    };
    for (const auto& c : cases)
    {
        // Data that cannot be decoded gives a null image of size 0 x 0, so the checks below fail
        // with the picture's name.
        const auto image = juce::ImageFileFormat::loadFrom(c.data, (size_t)c.size);
        EXPECT_EQ(image.getWidth(), c.width) << c.name;
        EXPECT_EQ(image.getHeight(), c.height) << c.name;
    }

    const auto logo =
        juce::Drawable::createFromImageData(BinaryData::logo_svg, (size_t)BinaryData::logo_svgSize);
    ASSERT_NE(logo, nullptr);
    // An SVG can parse and still hold nothing to draw; empty bounds would show that.
    EXPECT_FALSE(logo->getDrawableBounds().isEmpty());
}

TEST(EmbeddedResourcesTest, BoldFontIsSharedAndCopiesAreIndependent)
{
    const auto& first = getBoldFont();
    // Comparing addresses proves one shared object, where comparing fonts would also accept an
    // equal copy.
    EXPECT_EQ(&first, &getBoldFont());

    // The typeface is loaded here straight from the embedded data as the reference: a font that
    // had fallen back to a system face would differ in name or style.
    const auto embedded = juce::Typeface::createSystemTypefaceFor(
        BinaryData::EurostileBold_ttf, (size_t)BinaryData::EurostileBold_ttfSize);
    ASSERT_NE(embedded, nullptr);
    EXPECT_EQ(first.getTypefaceName(), embedded->getName());
    EXPECT_EQ(first.getTypefaceStyle(), embedded->getStyle());

    const auto heightBefore = first.getHeight();
    // Plain auto drops the reference and makes a separate Font, so the new height must stay out of
    // the shared one.
    auto copy = getBoldFont();
    copy.setHeight(heightBefore + 20.0f);
    EXPECT_EQ(getBoldFont().getHeight(), heightBefore);
}
