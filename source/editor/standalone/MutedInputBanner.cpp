/*
 * Shows itself exactly while a shared mute value is true. The button only sets that value; hiding
 * follows from the change notice, so muting from elsewhere works the same way.
 */
#include "MutedInputBanner.h"

MutedInputBanner::MutedInputBanner(juce::Value& inputMuted)
{
    setOpaque(true);
    message.setColour(juce::Label::textColourId, juce::Colours::black);
    addAndMakeVisible(message);
    unmuteButton.onClick = [this] { muted.setValue(false); };
    addAndMakeVisible(unmuteButton);
    muted.referTo(inputMuted);
    muted.addListener(this);
    // Listeners hear only of changes, so the first state is set by hand.
    setVisible((bool)muted.getValue());
}

void MutedInputBanner::paint(juce::Graphics& g)
{
    auto area = getLocalBounds();
    g.setColour(juce::Colours::darkgoldenrod);
    g.fillRect(area.removeFromBottom(1));
    g.setColour(juce::Colours::lightgoldenrodyellow);
    g.fillRect(area);
}

void MutedInputBanner::resized()
{
    auto area = getLocalBounds().reduced(5);
    unmuteButton.setBounds(area.removeFromRight(70));
    message.setBounds(area);
}

void MutedInputBanner::valueChanged(juce::Value&)
{
    // Visibility must change before the callback, because the owner works out its height from it.
    setVisible((bool)muted.getValue());
    if (onShowOrHide)
        onShowOrHide();
}
