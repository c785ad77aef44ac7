// The value readout of the six knobs, driven by mouse events delivered to the editor's window as
// the window system delivers them, so that they reach the knobs and whatever listens to them.
#include "EditorTestSupport.h"
#include "editor/KnobReadout.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace
{
struct OnScreenEditor : OpenEditor
{
    OnScreenEditor()
    {
        editor->addToDesktop(0);
        editor->setVisible(true);
    }

    // The mouse at a point of the window, with the left button held or not.
    void mouseAt(juce::Point<int> position, bool buttonDown = false) const
    {
        const auto mods = buttonDown ? juce::ModifierKeys::leftButtonModifier : 0;
        editor->getPeer()->handleMouseEvent(
            juce::MouseInputSource::InputSourceType::mouse, position.toFloat(),
            juce::ModifierKeys(mods), juce::MouseInputSource::defaultPressure,
            juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    const KnobReadout* readout() const
    {
        for (auto* child : editor->getChildren())
            if (auto* found = dynamic_cast<KnobReadout*>(child))
                return found;
        return nullptr;
    }

    juce::Slider* knob(const char* parameterID) const
    {
        for (auto* part : {&pedalFace(), &topBar()})
            if (auto* found = dynamic_cast<juce::Slider*>(part->findChildWithID(parameterID)))
                return found;
        return nullptr;
    }
};
} // namespace

TEST(KnobReadout, ShowsTheHoveredOrDraggedKnobsValueAsTheHostDoes)
{
    struct Case
    {
        const char* parameterID;
        const char* suffix;
    };
    const Case cases[] = {{"pregain", " dB"}, {"postgain", " dB"}, {"drywet", "%"},
                          {"p0", ""},         {"p1", ""},          {"p2", ""}};

    for (const auto& c : cases)
    {
        OnScreenEditor open;
        ASSERT_NE(open.knob(c.parameterID), nullptr) << c.parameterID;
        ASSERT_NE(open.readout(), nullptr);
        auto& knob = *open.knob(c.parameterID);
        auto& param = parameter(open.processor, c.parameterID);
        const auto& readout = *open.readout();
        const auto centre = open.editor->getLocalArea(&knob, knob.getLocalBounds()).getCentre();
        const auto expected = [&] { return param.getCurrentValueAsText() + c.suffix; };

        EXPECT_FALSE(readout.isVisible()) << "at rest, " << c.parameterID;

        open.mouseAt(centre);
        ASSERT_EQ(readout.shownKnob(), &knob) << "hovered, " << c.parameterID;
        EXPECT_TRUE(readout.isVisible()) << c.parameterID;
        EXPECT_EQ(readout.text(), expected()) << c.parameterID;
        // Whole, inside the window, and off the knob it describes.
        const auto area = readout.getBounds();
        EXPECT_TRUE(open.editor->getLocalBounds().contains(area)) << c.parameterID;
        EXPECT_FALSE(area.intersects(open.editor->getLocalArea(&knob, knob.getLocalBounds())))
            << c.parameterID;

        // The host automates the parameter under the hovering mouse.
        param.setValueNotifyingHost(0.3f);
        EXPECT_EQ(readout.text(), expected()) << "automated, " << c.parameterID;

        // A 40-pixel drag upwards: the value moves and the text with it.
        const auto before = param.value.load();
        open.mouseAt(centre, true);
        open.mouseAt(centre.translated(0, -40), true);
        EXPECT_GT(param.value.load(), before) << c.parameterID;
        EXPECT_EQ(readout.shownKnob(), &knob) << "dragged, " << c.parameterID;
        EXPECT_EQ(readout.text(), expected()) << "dragged, " << c.parameterID;
        open.mouseAt(centre.translated(0, -40));

        // Away over the bare pedal: nothing shows.
        open.mouseAt({20, 200});
        EXPECT_FALSE(readout.isVisible()) << "left, " << c.parameterID;
        EXPECT_EQ(readout.shownKnob(), nullptr) << c.parameterID;
    }
}
