/*
 * Builds the pedal face at one fixed scale and ties its controls to the parameters. The
 * constructor decodes the images, attaches the knobs and the bypass parameter, and sets the size
 * last, which runs resized to place the children. A click writes the bypass parameter through its
 * attachment, whose callback repaints the LED area. paint then reads the parameter itself, so the
 * LED keeps no state of its own.
 */
#include "GrindleComponent.h"

#include "DesignUnits.h"
#include "processor/BypassThreshold.h"
#include "processor/FlexyParameter.h"
#include "processor/ParameterLayout.h"

#include <BinaryData.h>

namespace
{
// Data that cannot be decoded gives a null image, which later draws nothing.
juce::Image decode(const char* data, int size)
{
    return juce::ImageFileFormat::loadFrom(data, (size_t)size);
}

// The index picks the knob, its attachment, its sprite sheet and its place in resized, so all of
// these must keep this order.
constexpr const char* knobParameterIds[] = {ParameterIds::gain, ParameterIds::tone,
                                            ParameterIds::level};
} // namespace

GrindleComponent::GrindleComponent(TheGrindleAudioProcessor& processor,
                                   juce::AudioProcessorValueTreeState& state, float scaleToUse)
    : BaseEditorComponent(processor, state, scaleToUse)
{
    ledImage = decode(BinaryData::ts808_led_on_jpg, BinaryData::ts808_led_on_jpgSize);
    backgroundImage = decode(BinaryData::thegrindle_bg0_jpg, BinaryData::thegrindle_bg0_jpgSize);

    addAndMakeVisible(footswitch);
    footswitch.addListener(this);

    const auto up = juce::ImageCache::getFromMemory(BinaryData::ts808_switch_unpressed_jpg,
                                                    BinaryData::ts808_switch_unpressed_jpgSize);
    const auto down = juce::ImageCache::getFromMemory(BinaryData::ts808_switch_pressed_jpg,
                                                      BinaryData::ts808_switch_pressed_jpgSize);
    const auto clear = juce::Colours::transparentBlack;
    // The button keeps the bounds set in resized and scales its images to fit. Hovering shows the
    // resting image, and the zero alpha threshold makes the whole rectangle clickable.
    footswitch.setImages(false, true, true, up, 1.0f, clear, up, 1.0f, clear, down, 1.0f, clear,
                         0.0f);

    knobLookAndFeels[0].spriteSheet =
        decode(BinaryData::ts808_knob0_sheet_jpg, BinaryData::ts808_knob0_sheet_jpgSize);
    knobLookAndFeels[1].spriteSheet =
        decode(BinaryData::ts808_knob1_sheet_jpg, BinaryData::ts808_knob1_sheet_jpgSize);
    knobLookAndFeels[2].spriteSheet =
        decode(BinaryData::ts808_knob2_sheet_jpg, BinaryData::ts808_knob2_sheet_jpgSize);

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        auto& knob = knobs[i];
        // Sixteen rows of eight make 128 frames, numbered 0 to 127. A sheet with another grid
        // would be cut across its frames.
        knobLookAndFeels[i].numRows = 16;
        knobLookAndFeels[i].numColumns = 8;
        knob.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setColour(juce::Slider::rotarySliderFillColourId, juce::Colour(0xffffa500));
        if (valueTreeState.getParameter(knobParameterIds[i]) != nullptr)
            knobAttachments[i] =
                std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(
                    valueTreeState, knobParameterIds[i], knob);
        // A zero-high text box keeps the value editable without taking room from the knob.
        knob.setTextBoxStyle(juce::Slider::TextBoxBelow, false, 90, 0);
        // The editor's readout shows the value instead.
        knob.setPopupDisplayEnabled(false, false, nullptr, 0);
        knob.setComponentID(knobParameterIds[i]);
        addAndMakeVisible(knob);
        knob.setLookAndFeel(&knobLookAndFeels[i]);
    }

    bypassParam = findFlexyParameter(valueTreeState, ParameterIds::bypass);
    if (bypassParam != nullptr)
    {
        // The attachment calls back on the message thread even when the audio thread changed the
        // value, so repainting is allowed here.
        auto repaintLed = [this](float) { repaint(ledBounds()); };
        bypassAttachment = std::make_unique<juce::ParameterAttachment>(*bypassParam, repaintLed);
    }

    setSize(DesignUnits::toPixels(DesignUnits::editorWidth, scale),
            DesignUnits::toPixels(DesignUnits::editorHeight, scale));
}

GrindleComponent::~GrindleComponent()
{
    // A component does not own its look-and-feel, and these are destroyed before the knobs, so the
    // knobs must let go of them first.
    for (auto& knob : knobs)
        knob.setLookAndFeel(nullptr);
}

juce::Rectangle<int> GrindleComponent::ledBounds() const
{
    // Shared by paint and the repaint callback so that the area invalidated is the area drawn. At
    // scale 3 and height 360 the top is 360 - 303 = 57.
    return DesignUnits::boundsFromBottom(getHeight(), 50.0f, 101.0f, 10.0f, 10.0f, scale);
}

void GrindleComponent::paint(juce::Graphics& g)
{
    g.drawImage(backgroundImage, getLocalBounds().toFloat(), juce::RectanglePlacement::centred,
                false);

    if (bypassParam != nullptr && !isBypassed(bypassParam->value.load()))
        g.drawImage(ledImage, ledBounds().toFloat(), juce::RectanglePlacement::centred, false);
}

void GrindleComponent::resized()
{
    const auto height = getHeight();
    footswitch.setBounds(DesignUnits::boundsFromBottom(height, 45.0f, 36.0f, 20.0f, 17.0f, scale));
    knobs[0].setBounds(DesignUnits::boundsFromBottom(height, 31.0f, 102.0f, 17.0f, 16.0f, scale));
    knobs[1].setBounds(DesignUnits::boundsFromBottom(height, 46.0f, 87.0f, 17.0f, 16.0f, scale));
    knobs[2].setBounds(DesignUnits::boundsFromBottom(height, 62.0f, 102.0f, 17.0f, 16.0f, scale));
}

void GrindleComponent::buttonClicked(juce::Button*)
{
    // The attachment is made only when bypassParam was found, so this one test covers both
    // pointers.
    if (bypassAttachment == nullptr)
        return;

    // One complete gesture, so that hosts writing automation in touch or latch mode record it.
    const auto bypassedNow = isBypassed(bypassParam->value.load());
    // The new value comes from the parameter, not from a button state, so a click still reverses
    // the bypass after automation has changed it.
    bypassAttachment->setValueAsCompleteGesture(bypassedNow ? 0.0f : 1.0f);
    repaint();
}
