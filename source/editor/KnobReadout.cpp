/*
 * Shows the value of the slider under the mouse in a small box over the editor. followKnobsIn()
 * subscribes to the sliders; entering or pressing one calls show(), which stores its text, has
 * areaFor() place the box and makes it visible. Value changes of that slider run show() again, and
 * leaving it hides the box. The box needs a parent before show() does anything, and the followed
 * sliders must outlive it, since the destructor unsubscribes through raw pointers.
 */
#include "KnobReadout.h"

#include "BoldFont.h"
#include "DesignUnits.h"

#include <cmath>

KnobReadout::KnobReadout(float scaleToUse) : scale(scaleToUse)
{
    // Mouse events pass through to what lies beneath, so a box covering part of a knob does not
    // itself cause that knob's mouseExit.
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

// Descends through nested components but stops at each slider, whose own children are not
// searched. Call it once per tree, as a second call would list the sliders twice.
void KnobReadout::followKnobsIn(juce::Component& root)
{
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
    copy.setHeight(3.5f * scale);
    return copy;
}

void KnobReadout::setPlace(const juce::String& knobID, Place place)
{
    places.insert_or_assign(knobID, place);
}

void KnobReadout::setScale(float newScale)
{
    scale = newScale;
    if (knob != nullptr)
        show(*knob);
}

void KnobReadout::show(juce::Slider& knobToShow)
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;
    knob = &knobToShow;
    // Set before areaFor(), which measures this text.
    shownText = knob->getTextFromValue(knob->getValue());
    setBounds(areaFor(*knob, *parent));
    setVisible(true);
    repaint();
}

juce::Rectangle<int> KnobReadout::areaFor(juce::Slider& shown, const juce::Component& parent) const
{
    // As wide as the knob's widest text, so that the box keeps its place while the knob turns.
    const auto textFont = font();
    // The current text counts too, since a value between the ends can have the longest one.
    const auto widest =
        juce::jmax(textFont.getStringWidthFloat(shown.getTextFromValue(shown.getMinimum())),
                   textFont.getStringWidthFloat(shown.getTextFromValue(shown.getMaximum())),
                   textFont.getStringWidthFloat(shownText));
    const auto height = DesignUnits::toPixels(6.0f, scale);
    auto width = (int)std::ceil(widest) + DesignUnits::toPixels(3.5f, scale);

    juce::Rectangle<int> area;
    if (const auto place = places.find(shown.getComponentID()); place != places.end())
    {
        const auto& [x, top, anchor, minimumWidth] = place->second;
        width = juce::jmax(width, DesignUnits::toPixels(minimumWidth, scale));
        const auto anchorX = DesignUnits::toPixels(x, scale);
        // With x at pixel 200 and a width of 30, left is 170 for a right anchor, 200 for a left
        // one and 185 otherwise.
        const auto left = anchor.testFlags(juce::Justification::right)  ? anchorX - width
                          : anchor.testFlags(juce::Justification::left) ? anchorX
                                                                        : anchorX - width / 2;
        area = {left, DesignUnits::toPixels(top, scale), width, height};
    }
    else
    {
        // Under the knob, where the hand on it does not cover it; above it near the bottom edge.
        const auto gap = DesignUnits::toPixels(0.5f, scale);
        const auto target = parent.getLocalArea(&shown, shown.getLocalBounds());
        area = juce::Rectangle<int>(width, height)
                   .withCentre({target.getCentreX(), 0})
                   .withY(target.getBottom() + gap);
        // At scale 2 the box is 12 high and the gap 1: under a knob ending at 230 it would reach
        // 243, so in a parent 240 high it goes above.
        if (area.getBottom() > parent.getHeight())
            area.setY(target.getY() - gap - height);
    }
    return area.constrainedWithin(parent.getLocalBounds());
}

void KnobReadout::paint(juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    const auto corner = 1.5f * scale;
    // Opaque, so that a label whose place it takes does not show through.
    g.setColour(juce::Colour(0xff101010));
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
    // An exit from a knob other than the shown one must not hide the box.
    if (e.eventComponent != knob)
        return;
    knob = nullptr;
    setVisible(false);
}

void KnobReadout::sliderValueChanged(juce::Slider* changed)
{
    if (changed == knob)
        show(*knob);
}
