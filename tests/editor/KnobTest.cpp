// The knobs' double-click, which returns them to their defaults.
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;

TEST(KnobsTest, DoubleClickReturnsToDefault)
{
    struct Case
    {
        bool onTopBar;
        int child;
        const char* parameterID;
        float defaultValue;
    };
    // The child numbers are stacking positions in the top bar or on the pedal face, and the
    // defaults are in each parameter's own units, hence 100 for "drywet".
    const Case cases[] = {
        {false, 1, "p0", 0.5f},     {false, 2, "p1", 0.5f},      {false, 3, "p2", 1.0f},
        {true, 2, "pregain", 0.0f}, {true, 3, "postgain", 0.0f}, {true, 7, "drywet", 100.0f},
    };

    for (const auto& c : cases)
    {
        OpenEditor open;
        auto& parent = c.onTopBar ? open.topBar() : open.pedalFace();
        auto& knob = dynamic_cast<juce::Slider&>(*parent.getChildComponent(c.child));
        auto& param = parameter(open.processor, c.parameterID);

        // Moves the knob off its default, synchronously, so the parameter has followed by the next
        // line. Without that check, a double-click that did nothing could still pass.
        knob.setValue(knob.proportionOfLengthToValue(0.2), juce::sendNotificationSync);
        ASSERT_NE(param.value.load(), c.defaultValue) << c.parameterID;
        knob.mouseDoubleClick(mouseAtCentre(knob, 2));
        EXPECT_EQ(param.value.load(), c.defaultValue) << c.parameterID;
    }
}
