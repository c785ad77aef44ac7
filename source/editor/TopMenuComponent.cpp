/*
 * Lays out the bar in design units times the current scale and binds its three knobs to their
 * parameters. The constructor loads the logo, sets up the knobs and stacks the children, but
 * leaves their positions to resized, which runs once the owner gives the bar a size. A change of
 * scale redoes fonts and layout, both of which read the stored scale, so it is stored first.
 */
#include "TopMenuComponent.h"

#include "BoldFont.h"
#include "DesignUnits.h"
#include "TopBarShade.h"
#include "processor/ParameterLayout.h"

#include <BinaryData.h>

namespace
{
const juce::Colour white(0xffffffff);
}

TopMenuComponent::TopMenuComponent(juce::AudioProcessorValueTreeState& state, float scaleToUse)
    : valueTreeState(state), scale(scaleToUse)
{
    // The result is null if the data cannot be read as an image; the bar then goes without a logo,
    // here and in resized.
    logo =
        juce::Drawable::createFromImageData(BinaryData::logo_svg, (size_t)BinaryData::logo_svgSize);
    if (logo != nullptr)
        addAndMakeVisible(*logo);

    titleLabel.setText("THE GRINDLE", juce::dontSendNotification);
    titleLabel.setColour(juce::Label::textColourId, white);
    addAndMakeVisible(titleLabel);

    setUpKnob(preGainSlider, preGainAttachment, parameterSpec(ParameterIds::preGain), preGainLabel,
              "In");
    setUpKnob(postGainSlider, postGainAttachment, parameterSpec(ParameterIds::postGain),
              postGainLabel, "Out");
    setUpKnob(dryWetSlider, dryWetAttachment, parameterSpec(ParameterIds::dryWet), dryWetLabel,
              "Mix");

    setFonts();

    // The captions overlap their knobs; this order puts "In" and "Out" above theirs and the mix
    // knob above "Mix".
    addAndMakeVisible(preGainSlider);
    addAndMakeVisible(postGainSlider);
    addAndMakeVisible(preGainLabel);
    addAndMakeVisible(postGainLabel);
    addAndMakeVisible(dryWetLabel);
    addAndMakeVisible(dryWetSlider);
}

juce::Font TopMenuComponent::captionFont() const
{
    auto font = getBoldFont();
    // 4.5 units high: 13.5 pixels at a scale of 3.
    font.setHeight((float)(4.5 * (double)scale));
    return font;
}

void TopMenuComponent::setFonts()
{
    for (auto* label : {&titleLabel, &preGainLabel, &postGainLabel, &dryWetLabel})
        label->setFont(captionFont());
}

void TopMenuComponent::setScale(float newScale)
{
    scale = newScale;
    setFonts();
    // Called directly, because JUCE calls it only when the size changes, and a new scale must move
    // the children even at the same size.
    resized();
    repaint();
}

void TopMenuComponent::setUpKnob(juce::Slider& knob, std::unique_ptr<Attachment>& attachment,
                                 const ParameterSpec& parameter, juce::Label& caption,
                                 const juce::String& captionText)
{
    knob.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    knob.setLookAndFeel(&mainLookAndFeel);
    // The editor's readout shows the value; the framework's bubble would be cut off by the bar.
    knob.setPopupDisplayEnabled(false, false, nullptr, 0);
    // The editor's readout finds its place for this knob by this ID.
    knob.setComponentID(parameter.id);
    knob.setTextValueSuffix(parameter.unit);
    // The attachment also gives the knob the parameter's range and value, so none are set here.
    // Without such a parameter the knob still shows but controls nothing.
    if (valueTreeState.getParameter(parameter.id) != nullptr)
        attachment = std::make_unique<Attachment>(valueTreeState, parameter.id, knob);

    caption.setText(captionText, juce::dontSendNotification);
    caption.setColour(juce::Label::textColourId, white);
}

void TopMenuComponent::paint(juce::Graphics& g)
{
    fillTopBarShade(g, getLocalBounds().toFloat());
}

void TopMenuComponent::resized()
{
    using DesignUnits::toPixels;
    using DesignUnits::toPixelsPrecise;

    // At a scale of zero the target would be empty, so the logo keeps its earlier transform.
    if (logo != nullptr && 7.0f * scale > 0.0f)
        logo->setTransformToFit({3.0f * scale, 2.0f * scale, 7.0f * scale, 7.0f * scale},
                                juce::RectanglePlacement::stretchToFit);

    const auto height = getHeight();
    const auto top = toPixelsPrecise(0.5, scale);
    const auto knobSize = toPixels(10.0f, scale);
    // The title's box runs from 11 to 76 units and so passes behind the "In" knob at 55.5 to 65.5.
    // The title is added first, which keeps the knob in front and able to take the mouse. Labels
    // span the bar's full height, and JUCE centres their text vertically.
    titleLabel.setBounds(toPixels(11.0f, scale), 0, toPixels(65.0f, scale), height);
    preGainLabel.setBounds(toPixels(49.0f, scale), 0, toPixels(8.0f, scale), height);
    preGainSlider.setBounds(toPixelsPrecise(55.5, scale), top, knobSize, knobSize);
    postGainLabel.setBounds(toPixelsPrecise(67.5, scale), 0, toPixels(10.0f, scale), height);
    postGainSlider.setBounds(toPixels(77.0f, scale), top, knobSize, knobSize);
    dryWetLabel.setBounds(toPixels(89.0f, scale), 0, toPixels(16.0f, scale), height);
    dryWetSlider.setBounds(toPixelsPrecise(98.5, scale), top, knobSize, knobSize);
}
