/*
 * Shows a knob's value beside it while the mouse is on it. followKnobsIn registers the readout as
 * mouse and value listener on the sliders it finds. Entering or pressing one calls show, which
 * remembers the knob and places the label; a value change calls show again, and leaving the knob
 * hides the label. It needs a parent component, in whose coordinates it is placed.
 */
#include "KnobReadout.h"

#include "BoldFont.h"
#include "DesignUnits.h"

KnobReadout::KnobReadout(float scaleToUse) : scale(scaleToUse)
{
    setInterceptsMouseClicks(false, false);
    setAlwaysOnTop(true);
}

KnobReadout::~KnobReadout()
{
    for (auto* each : followed)
    {
        each->removeMouseListener(this);
        each->removeListener(this);
    }
}

void KnobReadout::followKnobsIn(juce::Component& root)
{
    // Looks once, so knobs added later are not followed. A slider's own children are not searched.
    for (auto* child : root.getChildren())
    {
        if (auto* found = dynamic_cast<juce::Slider*>(child))
        {
            found->addMouseListener(this, false);
            found->addListener(this);
            followed.push_back(found);
        }
        else
        {
            followKnobsIn(*child);
        }
    }
}

juce::Font KnobReadout::font() const
{
    auto copy = getBoldFont();
    copy.setHeight(4.0f * scale);
    return copy;
}

void KnobReadout::show(juce::Slider& knobToShow)
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;
    knob = &knobToShow;
    shownText = knob->getTextFromValue(knob->getValue());

    // Under the knob, where the hand on it does not cover it; above it near the bottom edge.
    const auto gap = DesignUnits::toPixels(1.0f, scale);
    const auto height = DesignUnits::toPixels(6.0f, scale);
    // The knob may lie several levels down, so its bounds are converted to the parent's space. At
    // scale 3, a knob ending at 102 gets a label from 105 to 123.
    const auto target = parent->getLocalArea(knob, knob->getLocalBounds());
    auto area = juce::Rectangle<int>(
                    font().getStringWidth(shownText) + DesignUnits::toPixels(4.0f, scale), height)
                    .withCentre({target.getCentreX(), 0})
                    .withY(target.getBottom() + gap);
    // In a parent 360 high, a knob ending at 345 would put the label's bottom at 366, so it moves
    // above.
    if (area.getBottom() > parent->getHeight())
        area.setY(target.getY() - gap - height);
    setBounds(area.constrainedWithin(parent->getLocalBounds()));
    setVisible(true);
    repaint();
}

void KnobReadout::paint(juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    const auto corner = 1.5f * scale;
    g.setColour(juce::Colour(0xe6101010));
    g.fillRoundedRectangle(area, corner);
    g.setColour(juce::Colour(0xffffa500));
    g.drawRoundedRectangle(area.reduced(0.5f), corner, 1.0f);
    g.setColour(juce::Colours::white);
    g.setFont(font());
    g.drawText(shownText, getLocalBounds(), juce::Justification::centred, false);
}

void KnobReadout::mouseEnter(const juce::MouseEvent& e)
{
    if (auto* entered = dynamic_cast<juce::Slider*>(e.eventComponent))
        show(*entered);
}

void KnobReadout::mouseDown(const juce::MouseEvent& e)
{
    mouseEnter(e);
}

void KnobReadout::mouseExit(const juce::MouseEvent& e)
{
    // A late exit from another knob must not hide the label of the one just entered.
    if (e.eventComponent != knob)
        return;
    knob = nullptr;
    setVisible(false);
}

void KnobReadout::sliderValueChanged(juce::Slider* changed)
{
    // While hidden, knob is null and nothing matches, so automation cannot bring the label up.
    if (changed == knob)
        show(*knob);
}
