// The editor at sizes other than its design size: what resizing allows, how everything follows,
// what the saved state keeps, and that a larger editor draws from the artwork itself.
#include "EditorTestSupport.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace EditorTestSupport;

namespace
{
// An editor as the host opens it, on a processor that last showed it at the given size.
struct EditorAt
{
    explicit EditorAt(float size) { processor.setEditorSize(size); }

    TheGrindleAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    juce::AudioProcessorEditor& open()
    {
        editor.reset(processor.createEditor());
        return *editor;
    }
};

juce::Rectangle<int> childBounds(juce::Component& parent, int index)
{
    return parent.getChildComponent(index)->getBounds();
}

// Mean absolute difference of the colour channels over an area both images hold.
double meanDifference(const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    double sum = 0.0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = a.getPixelAt(x, y);
            const auto q = b.getPixelAt(x, y);
            sum += std::abs(p.getRed() - q.getRed()) + std::abs(p.getGreen() - q.getGreen()) +
                   std::abs(p.getBlue() - q.getBlue());
        }
    return sum / (3.0 * area.getWidth() * area.getHeight());
}
} // namespace

TEST(EditorSize, EverythingFollowsTheSizeInDesignUnits)
{
    // Every bound is the design's, in units, times the scale: 3 pixels per unit at 100 %.
    struct Case
    {
        float size;
        juce::Rectangle<int> editor, topBar, footswitch, driveKnob, mixKnob, notice;
        float captionHeight;
    };
    const Case cases[] = {
        {100.0f,
         {330, 360},
         {330, 33},
         {135, 252, 60, 51},
         {93, 54, 51, 48},
         {295, 1, 30, 30},
         {0, 330, 330, 30},
         13.5f},
        {200.0f,
         {660, 720},
         {660, 66},
         {270, 504, 120, 102},
         {186, 108, 102, 96},
         {591, 3, 60, 60},
         {0, 660, 660, 60},
         27.0f},
        {250.0f,
         {825, 900},
         {825, 82},
         {337, 630, 150, 127},
         {232, 135, 127, 120},
         {738, 3, 75, 75},
         {0, 825, 825, 75},
         33.75f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.size);
        EditorAt at(c.size);
        auto& editor = at.open();
        EXPECT_TRUE(editor.isResizable());
        EXPECT_EQ(editor.getBounds(), c.editor);
        auto& face = *editor.getChildComponent(0);
        auto& bar = *editor.getChildComponent(1);
        EXPECT_EQ(face.getBounds(), c.editor);
        EXPECT_EQ(bar.getBounds(), c.topBar);
        EXPECT_EQ(childBounds(face, 0), c.footswitch);
        EXPECT_EQ(childBounds(face, 1), c.driveKnob);
        EXPECT_EQ(childBounds(bar, 7), c.mixKnob);
        EXPECT_EQ(childBounds(editor, 2), c.notice);
        auto* title = dynamic_cast<juce::Label*>(bar.getChildComponent(1));
        ASSERT_NE(title, nullptr);
        EXPECT_FLOAT_EQ(title->getFont().getHeight(), c.captionHeight);
    }
}

TEST(EditorSize, ResizingKeepsTheProportionsWithinOneToTwoAndAHalf)
{
    struct Case
    {
        juce::Rectangle<int> asked, given;
    };
    const Case cases[] = {
        {{0, 0, 100, 100}, {0, 0, 330, 360}},   // too small
        {{0, 0, 2000, 2000}, {0, 0, 825, 900}}, // too large
        {{0, 0, 660, 400}, {0, 0, 660, 720}},   // the proportions hold
        {{0, 0, 495, 540}, {0, 0, 495, 540}},   // 150 %
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.asked.toString());
        EditorAt at(100.0f);
        auto& editor = at.open();
        editor.setBoundsConstrained(c.asked);
        EXPECT_EQ(editor.getBounds(), c.given);
        // The face fits the window whatever size it was given.
        EXPECT_EQ(editor.getChildComponent(0)->getBounds(), c.given);
        EXPECT_NEAR(at.processor.getEditorSize(), 100.0f * (float)c.given.getWidth() / 330.0f,
                    0.5f);
    }
}

TEST(EditorSize, OpensAtTheSizeItWasLeftAtWhichTheStateKeepsBesideTheParameters)
{
    EditorAt first(100.0f);
    first.open().setBoundsConstrained({0, 0, 660, 720});
    first.editor.reset();
    juce::MemoryBlock state;
    first.processor.getStateInformation(state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary(state.getData(), (int)state.getSize());
    ASSERT_NE(xml, nullptr);
    ASSERT_NE(xml->getChildByName("EDITOR"), nullptr);
    EXPECT_DOUBLE_EQ(xml->getChildByName("EDITOR")->getDoubleAttribute("size"), 200.0);
    EXPECT_EQ(xml->getNumChildElements(), 8); // seven parameters and the editor's settings

    EditorAt second(100.0f);
    second.processor.setStateInformation(state.getData(), (int)state.getSize());
    EXPECT_EQ(second.open().getBounds(), juce::Rectangle<int>(0, 0, 660, 720));
}

TEST(EditorSize, HostScaleComesOnTopWithoutChangingTheLayout)
{
    EditorAt at(150.0f);
    auto& editor = at.open();
    editor.setScaleFactor(2.0f);
    EXPECT_EQ(editor.getBounds(), juce::Rectangle<int>(0, 0, 495, 540));
    EXPECT_EQ(editor.getBoundsInParent(), juce::Rectangle<int>(0, 0, 990, 1080));
    EXPECT_EQ(childBounds(*editor.getChildComponent(0), 1), juce::Rectangle<int>(139, 81, 76, 72));
    EXPECT_FLOAT_EQ(at.processor.getEditorSize(), 150.0f);
}

// At 200 % the pedal shows the photograph's own detail: it matches the photograph drawn at that
// size far better than the 100 % picture enlarged would.
TEST(EditorSize, LargerEditorDrawsFromTheFullArtwork)
{
    const auto photo = juce::ImageFileFormat::loadFrom(BinaryData::thegrindle_bg0_jpg,
                                                       (size_t)BinaryData::thegrindle_bg0_jpgSize);
    ASSERT_TRUE(photo.isValid());
    const auto drawnAt = [&photo](int width, int height)
    {
        juce::Image image(juce::Image::RGB, width, height, true);
        juce::Graphics g(image);
        g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
        g.drawImage(photo, {0.0f, 0.0f, (float)width, (float)height});
        return image;
    };
    const auto snapshot = [](float size)
    {
        EditorAt at(size);
        auto& editor = at.open();
        return editor.createComponentSnapshot(editor.getLocalBounds(), true, 1.0f);
    };

    const auto large = snapshot(200.0f);
    const auto enlarged =
        snapshot(100.0f).rescaled(660, 720, juce::Graphics::highResamplingQuality);
    const auto reference = drawnAt(660, 720);
    // The nameplate and the word under it: fine print, with no control drawn over it.
    const juce::Rectangle<int> plate(120, 340, 420, 140);
    const auto ownError = meanDifference(large, reference, plate);
    const auto enlargedError = meanDifference(enlarged, reference, plate);
    EXPECT_LT(ownError, 0.6 * enlargedError) << ownError << " against " << enlargedError;
}
