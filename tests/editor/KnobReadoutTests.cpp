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
    explicit OnScreenEditor(float size = 100.0f)
    {
        processor.setEditorSize(size);
        editor.reset(processor.createEditor());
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

namespace
{
// The words printed on the pedal's photograph, in design units, and the knob each names.
struct PrintedLabel
{
    juce::Rectangle<float> units;
    const char* knobID;
};
const PrintedLabel printedLabels[] = {
    {{33.3f, 14.0f, 12.1f, 2.3f}, "p0"}, // DRIVE
    {{64.3f, 14.0f, 12.4f, 2.3f}, "p2"}, // LEVEL
    {{49.0f, 49.7f, 10.7f, 2.0f}, "p1"}, // TONE
};

// The area a label's text covers, in the editor's coordinates.
juce::Rectangle<int> textArea(juce::Component& editor, juce::Label& label)
{
    const auto inside = label.getBorderSize().subtractedFrom(label.getLocalBounds());
    const auto font = label.getFont();
    const auto text =
        juce::Rectangle<float>(font.getStringWidthFloat(label.getText()), font.getHeight())
            .withPosition((float)inside.getX(), 0.0f)
            .withCentre({0.0f, inside.toFloat().getCentreY()})
            .withX((float)inside.getX());
    return editor.getLocalArea(&label, text.getSmallestIntegerContainer());
}

// Everything drawn that a readout must leave visible: every control and every word but the
// knob's own name, which its value may take the place of.
std::vector<std::pair<juce::String, juce::Rectangle<int>>>
drawnAround(juce::Component& editor, juce::Component& root, const juce::String& ownName)
{
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> drawn;
    for (auto* child : root.getChildren())
    {
        if (!child->isVisible() || dynamic_cast<KnobReadout*>(child) != nullptr)
            continue;
        if (auto* label = dynamic_cast<juce::Label*>(child))
        {
            if (label->getText() != ownName)
                drawn.emplace_back(label->getText(), textArea(editor, *label));
        }
        else if (child->getNumChildComponents() == 0 || dynamic_cast<juce::Slider*>(child))
        {
            drawn.emplace_back(child->getComponentID(),
                               editor.getLocalArea(child, child->getLocalBounds()));
        }
        else
        {
            const auto inner = drawnAround(editor, *child, ownName);
            drawn.insert(drawn.end(), inner.begin(), inner.end());
        }
    }
    return drawn;
}
} // namespace

// The readout sits where nothing is drawn, or takes the place of its own knob's name, at its
// widest value and whatever the editor's size.
TEST(KnobReadout, CoversNoControlAndNoOtherWord)
{
    struct Case
    {
        const char* parameterID;
        const char* ownName; // the caption in the top bar, or the word printed by the knob
    };
    const Case cases[] = {{"pregain", "In"}, {"postgain", "Out"}, {"drywet", "Mix"},
                          {"p0", "DRIVE"},   {"p1", "TONE"},      {"p2", "LEVEL"}};

    for (const float size : {100.0f, 137.0f, 200.0f, 250.0f})
        for (const auto& c : cases)
            for (const float value : {0.0f, 1.0f})
            {
                SCOPED_TRACE(juce::String(c.parameterID) + " at " + juce::String(value) + ", " +
                             juce::String(size) + " %");
                OnScreenEditor open(size);
                auto& knob = *open.knob(c.parameterID);
                parameter(open.processor, c.parameterID).setValueNotifyingHost(value);
                open.mouseAt(open.editor->getLocalArea(&knob, knob.getLocalBounds()).getCentre());
                ASSERT_TRUE(open.readout()->isVisible());
                const auto area = open.readout()->getBounds();
                EXPECT_TRUE(open.editor->getLocalBounds().contains(area)) << area.toString();

                auto drawn = drawnAround(*open.editor, *open.editor, c.ownName);
                const auto scale = (float)open.editor->getWidth() / 110.0f;
                for (const auto& printed : printedLabels)
                    if (juce::String(printed.knobID) != c.parameterID)
                        drawn.emplace_back("printed label",
                                           (printed.units * scale).getSmallestIntegerContainer());
                for (const auto& [name, bounds] : drawn)
                    EXPECT_FALSE(area.intersects(bounds))
                        << area.toString() << " covers " << name << " at " << bounds.toString();
            }
}
