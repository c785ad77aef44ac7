// The footswitch toggles "pbypass", and the LED shows the engaged pedal whatever changed it.
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace EditorTestSupport;

namespace
{
// In the pedal face's own coordinates, at the 330 by 360 size the editor opens with. It serves
// both as the limit for changed pixels and as the region a repaint must cover.
const juce::Rectangle<int> ledArea(150, 57, 30, 30);

// Calls the handlers directly, so no window or message loop is needed. The press has to come
// first: a juce::Button clicks on release only if it was down.
void click(juce::Component& button)
{
    button.mouseDown(mouseAtCentre(button));
    button.mouseUp(mouseAtCentre(button));
}

// Records what the face asks to have repainted, instead of painting.
struct RepaintRecorder : juce::CachedComponentImage
{
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        // A repaint of the whole face is noted as its full size, so it counts as repainting the
        // LED too.
        areas.add({0, 0, 330, 360});
        // False tells JUCE that the repaint has been dealt with here, so it goes no further.
        return false;
    }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        areas.add(area);
        return false;
    }
    void releaseResources() override {}

    // True only if the recorded areas together cover the whole LED; a repaint that touches part of
    // it is not enough.
    bool ledRepainted() const { return areas.containsRectangle(ledArea); }

    juce::RectangleList<int> areas;
};

juce::Image render(juce::Component& face)
{
    // At scale 1 one image pixel is one unit of the face, so pixel positions can be compared with
    // ledArea.
    return face.createComponentSnapshot(face.getLocalBounds(), false, 1.0f);
}

// The smallest rectangle around the differing pixels, empty if there are none: differences at (3,
// 4) and (7, 5) give x 3, y 4, width 5, height 2. Both images must have the same size.
juce::Rectangle<int> changedArea(const juce::Image& a, const juce::Image& b)
{
    juce::Rectangle<int> area;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                area =
                    area.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : area.getUnion({x, y, 1, 1});
    return area;
}
} // namespace

TEST(FootswitchTest, ClickTogglesBypass)
{
    struct Case
    {
        float before, after;
    };
    // From 0.5 on the pedal is out, for the engine and the LED alike: a click brings it back.
    const Case cases[] = {{0.0f, 1.0f}, {0.49f, 1.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}};

    for (const auto& c : cases)
    {
        OpenEditor open;
        auto& bypass = parameter(open.processor, "pbypass");
        bypass.setValueNotifyingHost(bypass.convertTo0to1(c.before));
        click(*open.pedalFace().getChildComponent(0));
        EXPECT_EQ(bypass.value.load(), c.after) << "from " << c.before;
    }
}

TEST(FootswitchTest, LedIsDrawnOnlyWhileEngaged)
{
    OpenEditor open;
    auto& bypass = parameter(open.processor, "pbypass");
    // Relies on a fresh processor starting with the pedal engaged; otherwise both renders would
    // match and the first check would fail.
    const auto engaged = render(open.pedalFace());
    bypass.setValueNotifyingHost(1.0f);
    const auto bypassed = render(open.pedalFace());

    const auto changed = changedArea(engaged, bypassed);
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_TRUE(ledArea.contains(changed)) << changed.toString();
}

TEST(FootswitchTest, LedFollowsBypassWhateverChangedIt)
{
    OpenEditor open;
    auto& bypass = parameter(open.processor, "pbypass");
    auto& face = open.pedalFace();
    // The face takes ownership of the recorder, so it is not deleted here and stays valid while
    // the editor is open.
    auto* recorder = new RepaintRecorder;
    face.setCachedComponentImage(recorder);

    click(*face.getChildComponent(0));
    EXPECT_TRUE(recorder->ledRepainted()) << "footswitch";

    // Cleared before each new change, so that an earlier repaint cannot satisfy the next check.
    // The value also flips at each step (1, 0, 1, 0), as setting it to what it already is might
    // repaint nothing.
    recorder->areas.clear();
    bypass.beginChangeGesture();
    bypass.setValueNotifyingHost(0.0f);
    bypass.endChangeGesture();
    EXPECT_TRUE(recorder->ledRepainted()) << "host automation";

    recorder->areas.clear();
    {
        TheGrindleAudioProcessor other;
        parameter(other, "pbypass").setValueNotifyingHost(1.0f);
        juce::MemoryBlock state;
        other.getStateInformation(state);
        open.processor.setStateInformation(state.getData(), (int)state.getSize());
    }
    EXPECT_EQ(bypass.value.load(), 1.0f);
    EXPECT_TRUE(recorder->ledRepainted()) << "restored state";

    // A change on the audio thread reaches the face only through the message thread.
    recorder->areas.clear();
    std::thread audioThread([&] { bypass.setValueNotifyingHost(0.0f); });
    audioThread.join();
    // The thread has been joined, so the value is already set, yet no message has been handled
    // since. A repaint recorded by now could only have come from the audio thread.
    EXPECT_FALSE(recorder->ledRepainted()) << "repainted from the audio thread";
    dispatchPendingMessages();
    EXPECT_TRUE(recorder->ledRepainted()) << "audio-thread change";
}
