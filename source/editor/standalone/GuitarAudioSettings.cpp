/*
 * Lays out a mute switch above JUCE's device selector and keeps the component exactly as tall as
 * the two together. The selector sets the height, and each change of its bounds comes back through
 * childBoundsChanged.
 */
#include "GuitarAudioSettings.h"

namespace
{
constexpr int width = 500;
} // namespace

GuitarAudioSettings::GuitarAudioSettings(juce::AudioDeviceManager& devices, juce::Value& inputMuted)
    : deviceSelector(devices, 1, 1, 0, 2, false, false, false, false)
{
    setOpaque(true);
    muteButton.setClickingTogglesState(true);
    // Shares the caller's value instead of copying it, so a click here reaches everything else
    // that refers to it.
    muteButton.getToggleStateValue().referTo(inputMuted);
    addAndMakeVisible(muteButton);
    addAndMakeVisible(deviceSelector);
    // The selector grows with the device's channel lists; the settings grow with it.
    deviceSelector.setSize(width, 400);
    childBoundsChanged(&deviceSelector);
}

void GuitarAudioSettings::paint(juce::Graphics& g)
{
    g.fillAll(getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));
}

void GuitarAudioSettings::resized()
{
    auto area = getLocalBounds();
    const auto row = deviceSelector.getItemHeight();
    muteButton.setBounds(
        area.removeFromTop(row * 3 / 2).withSizeKeepingCentre(area.proportionOfWidth(0.6f), row));
    deviceSelector.setBounds(area.withHeight(deviceSelector.getHeight()));
}

// With an item height of 24 and a selector 400 high, the total is 400 + 36 = 436. The resized()
// that follows keeps the selector's height, so the two do not chase each other.
void GuitarAudioSettings::childBoundsChanged(juce::Component* child)
{
    if (child == &deviceSelector)
        setSize(width, deviceSelector.getHeight() + deviceSelector.getItemHeight() * 3 / 2);
}
