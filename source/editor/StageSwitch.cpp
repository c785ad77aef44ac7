/*
 * Shows which drive stage the processor runs and flips it on a left click. The processor holds the
 * state: a click writes to it and then calls refresh, which a timer also calls four times a
 * second. Refresh copies the stage into the button's toggle state and the latency into shownText,
 * and painting draws from those copies.
 */
#include "StageSwitch.h"

#include "BoldFont.h"
#include "DesignUnits.h"
#include "processor/TheGrindleAudioProcessor.h"

namespace
{
const juce::Colour lettering(0xffffffff);
const juce::Colour slot(0xff161616);
const juce::Colour thumb(0xffe8e4d8);

juce::Font fontOf(float height)
{
    auto font = getBoldFont();
    font.setHeight(height);
    return font;
}
} // namespace

StageSwitch::StageSwitch(TheGrindleAudioProcessor& processorToUse, float scaleToUse)
    : juce::Button("Drive stage"), processor(processorToUse), scale(scaleToUse)
{
    // The toggle state mirrors the processor, so a click must not flip it directly; clicked and
    // refresh do that.
    setClickingTogglesState(false);
    setTitle("Drive stage");
    setDescription("Base path or four-times stage: less fizz on high notes, more CPU and latency");
    // shownText is still empty here, so the comparison in refresh fails and the state, tooltip and
    // text are all set before the first paint.
    refresh();
    startTimerHz(4);
}

StageSwitch::~StageSwitch()
{
    stopTimer();
}

void StageSwitch::placeAt(float scaleToUse)
{
    scale = scaleToUse;
    setBounds(DesignUnits::toPixels(x, scale), DesignUnits::toPixels(y, scale),
              DesignUnits::toPixels(width, scale), DesignUnits::toPixels(height, scale));
}

juce::String StageSwitch::readoutText() const
{
    return "LATENCY " + juce::String(processor.stageLatencyMs(processor.isOversampledDrive()), 2) +
           " MS";
}

void StageSwitch::refresh()
{
    const bool fourTimes = processor.isOversampledDrive();
    const auto readout = readoutText();
    // Both are compared, since a new rate can change the latency while the stage stays the same.
    if (fourTimes == getToggleState() && readout == shownText)
        return;
    // A notification would count as a click and flip the processor again.
    setToggleState(fourTimes, juce::dontSendNotification);
    setTooltip(fourTimes ? "Four-times drive stage" : "Base drive stage");
    shownText = readout;
    repaint();
}

void StageSwitch::paintButton(juce::Graphics& g, bool highlighted, bool)
{
    const bool fourTimes = getToggleState();
    const float u = scale;
    const auto labels = fontOf(3.2f * u);

    // Top row: "BASE", the slot with its thumb, "4x"; the side in use reads brighter.
    const juce::Rectangle<float> slotArea(11.0f * u, 0.8f * u, 10.0f * u, 4.4f * u);
    g.setFont(labels);
    g.setColour(lettering.withAlpha(fourTimes ? 0.55f : 1.0f));
    g.drawText("BASE", juce::Rectangle<float>(0.0f, 0.0f, 10.4f * u, 6.0f * u),
               juce::Justification::centredRight, false);
    g.setColour(lettering.withAlpha(fourTimes ? 1.0f : 0.55f));
    g.drawText("4X", juce::Rectangle<float>(21.8f * u, 0.0f, 10.0f * u, 6.0f * u),
               juce::Justification::centredLeft, false);

    g.setColour(slot);
    g.fillRoundedRectangle(slotArea, 2.2f * u);
    g.setColour(lettering.withAlpha(highlighted ? 0.8f : 0.45f));
    g.drawRoundedRectangle(slotArea, 2.2f * u, 0.3f * u);
    // The thumb sits 0.6 units inside the slot, so it is 4.4 - 1.2 = 3.2 units across. Its left
    // edge is at 11.6 for the base path and at 21 - 0.6 - 3.2 = 17.2 for the four-times stage.
    const float side = slotArea.getHeight() - 1.2f * u;
    const float left =
        fourTimes ? slotArea.getRight() - 0.6f * u - side : slotArea.getX() + 0.6f * u;
    g.setColour(thumb);
    g.fillEllipse(left, slotArea.getY() + 0.6f * u, side, side);

    // Bottom row: what the chosen stage costs.
    g.setFont(fontOf(2.7f * u));
    g.setColour(lettering.withAlpha(0.9f));
    g.drawText(shownText, juce::Rectangle<float>(0.0f, 6.6f * u, (float)getWidth(), 4.4f * u),
               juce::Justification::centred, false);
}

void StageSwitch::clicked()
{
    // Asks the processor rather than the toggle state, which can lag until the next timer tick.
    processor.setOversampledDrive(!processor.isOversampledDrive());
    refresh();
}

void StageSwitch::mouseDown(const juce::MouseEvent& e)
{
    // The button sees neither press nor release of a right click, while JUCE still passes the
    // event to the mouse listeners, the editor's menu among them.
    if (!e.mods.isPopupMenu())
        juce::Button::mouseDown(e);
}

void StageSwitch::mouseUp(const juce::MouseEvent& e)
{
    if (!e.mods.isPopupMenu())
        juce::Button::mouseUp(e);
}
