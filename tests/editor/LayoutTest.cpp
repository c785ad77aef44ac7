// Every bound, stacking position and binding of the editor's children at scale 3, the design's
// 100 %; other sizes are tested with the editor's size.
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace
{
struct ChildCase
{
    int index;
    juce::Rectangle<int> bounds;
    const char* parameterID; // for knobs
    const char* text;        // for labels
};

void expectBoundTo(juce::Slider& knob, TheGrindleAudioProcessor& processor, const char* id)
{
    auto& param = parameter(processor, id);
    const auto target = param.range.convertFrom0to1(0.23f);
    param.setValueNotifyingHost(param.convertTo0to1(target));
    EXPECT_NEAR(knob.getValue(), param.value.load(), 1e-6) << id;
    EXPECT_DOUBLE_EQ(knob.getMinimum(), param.range.start) << id;
    EXPECT_DOUBLE_EQ(knob.getMaximum(), param.range.end) << id;
}
} // namespace

TEST(EditorLayoutTest, WindowOpensAtDesignSizeAndStacksFaceUnderTopBar)
{
    OpenEditor open;
    auto& editor = *open.editor;
    EXPECT_EQ(editor.getBounds(), juce::Rectangle<int>(0, 0, 330, 360));
    // The third child is the update notice, tested with the update check; the fourth the drive
    // stage's switch, on the face right of Tone, clear of the Level knob; the fifth the knob
    // readout, tested with the knobs.
    ASSERT_EQ(editor.getNumChildComponents(), 5);
    EXPECT_EQ(open.pedalFace().getBounds(), juce::Rectangle<int>(0, 0, 330, 360));
    EXPECT_EQ(open.topBar().getBounds(), juce::Rectangle<int>(0, 0, 330, 33));
    EXPECT_EQ(editor.getChildComponent(3)->getBounds(), juce::Rectangle<int>(213, 123, 96, 36));
    EXPECT_TRUE(open.pedalFace().isVisible());
    EXPECT_TRUE(open.topBar().isVisible());
    EXPECT_TRUE(editor.getChildComponent(3)->isVisible());
}

TEST(EditorLayoutTest, PedalFaceControlsSitOnTheArtwork)
{
    // Children bottom to top: footswitch, then knobs 0, 1, 2.
    const ChildCase cases[] = {
        {0, {135, 252, 60, 51}, nullptr, nullptr},
        {1, {93, 54, 51, 48}, "p0", nullptr},
        {2, {138, 99, 51, 48}, "p1", nullptr},
        {3, {186, 54, 51, 48}, "p2", nullptr},
    };
    OpenEditor open;
    auto& face = open.pedalFace();
    ASSERT_EQ(face.getNumChildComponents(), 4);
    EXPECT_NE(dynamic_cast<juce::ImageButton*>(face.getChildComponent(0)), nullptr);

    for (const auto& c : cases)
    {
        auto* child = face.getChildComponent(c.index);
        EXPECT_EQ(child->getBounds(), c.bounds) << "child " << c.index;
        if (c.parameterID == nullptr)
            continue;
        auto* knob = dynamic_cast<juce::Slider*>(child);
        ASSERT_NE(knob, nullptr) << "child " << c.index;
        EXPECT_EQ(knob->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        // The zero-high text box leaves the knob its whole bounds.
        EXPECT_EQ(knob->getTextBoxHeight(), 0);
        expectBoundTo(*knob, open.processor, c.parameterID);
    }
}

TEST(EditorLayoutTest, TopBarChildrenStackAndSit)
{
    // Children bottom to top: logo, title, input knob, output knob, "In", "Out", "Mix", mix knob.
    const ChildCase cases[] = {
        {1, {33, 0, 195, 33}, nullptr, "THE GRINDLE"}, {2, {166, 1, 30, 30}, "pregain", nullptr},
        {3, {231, 1, 30, 30}, "postgain", nullptr},    {4, {147, 0, 24, 33}, nullptr, "In"},
        {5, {202, 0, 30, 33}, nullptr, "Out"},         {6, {267, 0, 48, 33}, nullptr, "Mix"},
        {7, {295, 1, 30, 30}, "drywet", nullptr},
    };
    OpenEditor open;
    auto& bar = open.topBar();
    ASSERT_EQ(bar.getNumChildComponents(), 8);

    auto* logo = dynamic_cast<juce::Drawable*>(bar.getChildComponent(0));
    ASSERT_NE(logo, nullptr);
    const auto logoArea = logo->getDrawableBounds().transformedBy(logo->getTransform());
    EXPECT_NEAR(logoArea.getX(), 9.0f, 1e-3f);
    EXPECT_NEAR(logoArea.getY(), 6.0f, 1e-3f);
    EXPECT_NEAR(logoArea.getWidth(), 21.0f, 1e-3f);
    EXPECT_NEAR(logoArea.getHeight(), 21.0f, 1e-3f);

    for (const auto& c : cases)
    {
        auto* child = bar.getChildComponent(c.index);
        EXPECT_EQ(child->getBounds(), c.bounds) << "child " << c.index;
        if (auto* label = dynamic_cast<juce::Label*>(child))
        {
            ASSERT_NE(c.text, nullptr) << "child " << c.index;
            EXPECT_EQ(label->getText(), c.text);
            EXPECT_FLOAT_EQ(label->getFont().getHeight(), 13.5f) << c.text;
            EXPECT_EQ(label->findColour(juce::Label::textColourId), juce::Colour(0xffffffff));
            EXPECT_FALSE(label->isEditable());
        }
        else
        {
            auto* knob = dynamic_cast<juce::Slider*>(child);
            ASSERT_NE(knob, nullptr) << "child " << c.index;
            ASSERT_NE(c.parameterID, nullptr) << "child " << c.index;
            EXPECT_EQ(knob->getTextBoxPosition(), juce::Slider::NoTextBox);
            expectBoundTo(*knob, open.processor, c.parameterID);
        }
    }
}

TEST(EditorLayoutTest, TopBarShadeRunsFromDarkToLight)
{
    OpenEditor open;
    auto& bar = open.topBar();
    juce::Image image(juce::Image::ARGB, bar.getWidth(), bar.getHeight(), true);
    {
        juce::Graphics g(image);
        bar.paint(g);
    }
    EXPECT_NEAR(image.getPixelAt(5, 0).getAlpha(), 191, 2);
    EXPECT_NEAR(image.getPixelAt(5, bar.getHeight() - 1).getAlpha(), 64, 5);
}
