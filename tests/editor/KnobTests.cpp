// The knobs' mouse behaviour: double-click to default, value pop-up while dragging the top bar.
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace
{
// Looks only at the bar's direct children. A bubble that exists but is hidden counts as no pop-up,
// so the result is null both before a drag and after it.
juce::Component* findPopup(juce::Component& bar)
{
    for (auto* child : bar.getChildren())
        if (dynamic_cast<juce::BubbleComponent*>(child) != nullptr && child->isVisible())
            return child;
    return nullptr;
}
} // namespace

TEST(Knobs, DoubleClickReturnsToDefault)
{
    struct Case
    {
        bool onTopBar;
        int child;
        const char* parameterID;
        float defaultValue;
    };
    const Case cases[] = {
        {false, 1, "p0", 0.5f},     {false, 2, "p1", 0.5f},      {false, 3, "p2", 1.0f},
        {true, 2, "pregain", 0.0f}, {true, 3, "postgain", 0.0f}, {true, 7, "drywet", 100.0f},
    };

    for (const auto& c : cases)
    {
        OpenEditor open;
        auto& parent = c.onTopBar ? open.topBar() : open.pedalFace();
        // The cast is to a reference, so a child number that no longer points at a slider throws
        // instead of testing the wrong control.
        auto& knob = dynamic_cast<juce::Slider&>(*parent.getChildComponent(c.child));
        auto& param = parameter(open.processor, c.parameterID);

        // The value is set a fifth of the way along the knob's travel, and the notification is
        // synchronous because no message loop runs here.
        knob.setValue(knob.proportionOfLengthToValue(0.2), juce::sendNotificationSync);
        ASSERT_NE(param.value.load(), c.defaultValue) << c.parameterID;
        knob.mouseDoubleClick(mouseAtCentre(knob, 2));
        EXPECT_EQ(param.value.load(), c.defaultValue) << c.parameterID;
    }
}

// Takes one knob through hover, press, drag and release in that order; the pop-up may be visible
// only between the drag and the release.
TEST(Knobs, DraggingTopBarKnobShowsItsValueText)
{
    struct Case
    {
        int child;
        const char* parameterID;
        const char* suffix;
    };
    const Case cases[] = {{2, "pregain", " dB"}, {3, "postgain", " dB"}, {7, "drywet", "%"}};

    for (const auto& c : cases)
    {
        OpenEditor open;
        auto& bar = open.topBar();
        auto& knob = dynamic_cast<juce::Slider&>(*bar.getChildComponent(c.child));
        auto& param = parameter(open.processor, c.parameterID);
        const auto centre = knob.getLocalBounds().getCentre().toFloat();

        knob.mouseMove(mouseAtCentre(knob));
        EXPECT_EQ(findPopup(bar), nullptr) << "hover alone shows nothing, " << c.parameterID;

        knob.mouseDown(mouseAtCentre(knob));
        // The drag ends 25 pixels below the centre, with the event marked as dragged. A new
        // processor starts at its defaults, so a value off the default shows that the drag reached
        // the parameter.
        knob.mouseDrag(mouseAt(knob, centre.translated(0.0f, 25.0f), 1, true));
        EXPECT_NE(param.value.load(), param.defaultValue) << c.parameterID;
        EXPECT_NE(findPopup(bar), nullptr) << c.parameterID;
        // The knob's text must be the parameter's own text plus the unit, so the pop-up and the
        // host agree on the number.
        EXPECT_EQ(knob.getTextFromValue(knob.getValue()), param.getCurrentValueAsText() + c.suffix);
        EXPECT_TRUE(knob.getTextFromValue(knob.getValue()).endsWith(c.suffix));

        knob.mouseUp(mouseAt(knob, centre.translated(0.0f, 25.0f), 1, true));
        // No messages are dispatched after the release, so the pop-up has to be gone by the time
        // mouseUp returns.
        EXPECT_EQ(findPopup(bar), nullptr) << "released, " << c.parameterID;
    }
}
